#pragma once

// Qt keeps run-time files in the session's private folder (XDG_RUNTIME_DIR) and warns on every
// start of a window where the session names none (su, a service account, a container). There the
// program names its own: korvane-runtime-<uid> in the temporary folder, made mode 0700. A folder
// of that name that is not the user's own and private is left alone, and Qt's warning stays.
// Call before the QApplication is created.
void provideRuntimeFolder();
