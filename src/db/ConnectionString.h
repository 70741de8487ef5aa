#pragma once

#include <QString>

// The connection text of all three connections. Each value is written so that it reads back
// intact, whatever it holds; xProvider and xIsAzure do not change the text.
QString sfg_BuildUNIConnectionStr(const QString &xServer, const QString &xDBase, const QString &xUser,
                                  const QString &xPswd, const QString &xProvider, const QString &xIsAzure);
