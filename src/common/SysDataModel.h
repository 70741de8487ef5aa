#pragma once

#include <QHash>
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

template <class T> using TOwnedList = std::vector<std::unique_ptr<T>>;

inline TOwnedList<TParameter> gParameters;
inline TOwnedList<TVatRate> gVatRates;
inline TOwnedList<TAccessRule> gAccessRules;
inline TOwnedList<TRepAccessRule> gRepAccessRules;

// Working dictionary of one load over an owning list. Keys compare exactly (letter case counts)
// and the first entry with a key is the one indexed.
template <class T> using TContextDict = QHash<QString, T *>;

// The key of a parameter or access point: code + "_" + number in decimal, as "CO_40".
inline QString ctx_Key(const QString &xCode, int xNo) {
    return xCode + QLatin1Char('_') + QString::number(xNo);
}

// Indexes list in its order by keyOf(entry), keeping the first entry of every key.
template <class T, class KeyOf> TContextDict<T> ctx_BuildDict(const TOwnedList<T> &list, KeyOf keyOf) {
    TContextDict<T> dict;
    for (const auto &item : list) {
        const QString key = keyOf(*item);
        if (!dict.contains(key))
            dict.insert(key, item.get());
    }
    return dict;
}

// The entry indexed by key; without one, make() is appended to list, indexed and returned.
template <class T, class Make>
T &ctx_FindOrAppend(TContextDict<T> &dict, TOwnedList<T> &list, const QString &key, Make make) {
    if (T *found = dict.value(key))
        return *found;
    list.push_back(make());
    dict.insert(key, list.back().get());
    return *list.back();
}
