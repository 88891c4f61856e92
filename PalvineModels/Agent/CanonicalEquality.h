#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <tuple>
#include <type_traits>

namespace palvine {

namespace detail {
template <typename T> struct IsQList : std::false_type {};
template <typename T> struct IsQList<QList<T>> : std::true_type {};
template <typename T> struct IsTextMap : std::false_type {};
template <typename T> struct IsTextMap<QMap<QString, T>> : std::true_type {};
} // namespace detail

// Field-by-field equality in which texts compare by canonical equivalence: the same letter written
// precomposed or with a combining mark is the same text, as the service's other clients see it.
// Records compare with their own `==`, which walks their field table (canonicallyEqualFields).
template <typename T> bool canonicallyEqual(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, QString>) {
        return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
    } else if constexpr (coding::detail::IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || canonicallyEqual(*a, *b);
    } else if constexpr (detail::IsQList<T>::value) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!canonicallyEqual(a[i], b[i]))
                return false;
        }
        return true;
    } else if constexpr (detail::IsTextMap<T>::value) {
        const auto canonical = [](const T& map) {
            T result;
            for (auto it = map.begin(); it != map.end(); ++it)
                result.insert(it.key().normalized(QString::NormalizationForm_D), it.value());
            return result;
        };
        const T left = canonical(a);
        const T right = canonical(b);
        if (left.size() != right.size() || a.size() != b.size())
            return false;
        for (auto it = left.begin(); it != left.end(); ++it) {
            const auto other = right.find(it.key());
            if (other == right.end() || !canonicallyEqual(it.value(), other.value()))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

// A record's fields compared canonically, walked through its coding field table so that a new field can
// never be left out; for the record's `==`, defined where the table is.
template <typename T> bool canonicallyEqualFields(const T& a, const T& b)
{
    bool equal = true;
    std::apply([&](const auto&... f) { ((equal = equal && canonicallyEqual(a.*(f.member), b.*(f.member))), ...); },
               T::codingFields());
    return equal;
}

} // namespace palvine
