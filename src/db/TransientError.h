#pragma once

class DbError;

// The transient database error met while a trigger's job ran. The statement runners and query
// readers answer a database error with false; the queue passes read this record to tell a job
// whose change failed from one that met a lock, a deadlock victim or a dropped link and must run
// again at a later pass.

// Keeps xError when it is transient and nothing is kept yet (the first is the cause).
void sfg_NoteDbError(const DbError &xError);

// Forgets the kept error.
void sfg_ClearTransientError();

// The error kept since the last clear, or nullptr.
const DbError *sfg_TransientError();
