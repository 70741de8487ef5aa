#pragma once

#include <QString>

#include <cstddef>

// A hash for the long texts the embedded engine's caches are keyed by (statement shapes and forms,
// hundreds of characters, looked up once a statement): eight bytes at a step. The texts come from
// the service's own statements, with their values taken out, so no one can choose them to collide.
struct TextHash {
    size_t operator()(const QString &text) const noexcept;
};

// Equality of texts compared as bytes, for these and for other texts compared once a value: Qt's
// comparison goes character by character.
struct TextEqual {
    bool operator()(const QString &a, const QString &b) const noexcept;
};
