/*
 * Keeps a copy of the first transient database error until it is cleared.
 */
#include "db/TransientError.h"

#include "db/platform/DbError.h"

#include <optional>

namespace {

std::optional<DbError> gTransient;

} // namespace

void sfg_NoteDbError(const DbError &xError) {
    if (xError.isTransient() && !gTransient)
        gTransient = xError;
}

void sfg_ClearTransientError() {
    gTransient.reset();
}

// The pointer leads into the record itself, so it must not be used after the next clear.
const DbError *sfg_TransientError() {
    return gTransient ? &*gTransient : nullptr;
}
