#pragma once

#include "db/platform/Backend.h"

#include <memory>

// Embedded databases stay open across a close, a few at a time, for the next open of the same
// file: the service closes its store and head-office databases after every row and opens them
// again on the next pass, and an open reads the whole schema and compiles every statement anew.
// A database is kept only when it holds no transaction, and its log is checkpointed as a close
// does; it is taken again only while its path still names the same file and it would be opened
// with the same options. Nothing of it is locked while it is kept.
namespace SqliteKeep {

// An open embedded backend for the settings: a kept one, else a newly opened one. Throws DbError
// as SqliteBackend::open does.
std::unique_ptr<Backend> open(const QMap<QString, QString> &settings);

// Keeps an open, idle embedded backend; closes any other.
void close(std::unique_ptr<Backend> backend);

// Closes every kept backend.
void clear();

} // namespace SqliteKeep
