#pragma once

// Puts every process-wide global back to its start-up value.
void resetProcessState();
