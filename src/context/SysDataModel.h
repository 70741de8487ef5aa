/*
 * Plain records and the program-wide lists that own them; loaders fill the lists and the rest of
 * the program reads them.
 */
#pragma once

#include <QString>

#include <memory>
#include <vector>

// Records of the company context, refilled at every login.

class TParameter {
public:
    QString ParamCode;
    int ParamNo = 0;
    QString ParamName;
    QString ParamValue;
};

class TVatRate {
public:
    QString VATCode;
    QString Description;
    double VATRate = 0.0;
    QString FromDate;
    QString ToDate;
};

class TAccessRule {
public:
    QString ModCode;
    int AccessNo = 0;
    QString AccessValue;
    QString AccessName;
};

class TRepAccessRule {
public:
    int AccessLevel = 0;
    QString Description;
    bool Allowed = false;
};

// Records are held by pointer, so a record's address stays valid while the list grows, until the
// list is cleared.
template <class T> using TOwnedList = std::vector<std::unique_ptr<T>>;

inline TOwnedList<TParameter> gParameters;
inline TOwnedList<TVatRate> gVatRates;
inline TOwnedList<TAccessRule> gAccessRules;
inline TOwnedList<TRepAccessRule> gRepAccessRules;
