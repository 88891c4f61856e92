#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>

namespace palvine {

class NativeCopyTable;

// Display names for rooms, poses, guide stations and actions from the service's descriptions:
// a label in the user's language, then English, then Chinese, else fixed text keys. Whether a key
// exists is asked in the current language (NativeCopy::locale()); texts come in `locale`.
class NativeCompanionLabels {
public:
    NativeCompanionLabels() = delete;

    static QString room(const QString& roomID, const QString& locale);
    static QString pose(const QString& poseID, const JSONValue& plan, const QString& locale);
    static QString guideStation(const JSONValue& station, const QString& locale);
    // Empty when the description has no label at all: the caller then uses one of its own.
    static QString action(const JSONValue& action, const QString& locale);

    // The same over a given table, with `current` standing for the current language.
    struct Texts {
        const NativeCopyTable& table;
        QString current;
    };
    static QString room(const QString& roomID, const QString& locale, const Texts& texts);
    static QString pose(const QString& poseID, const JSONValue& plan, const QString& locale, const Texts& texts);
    static QString guideStation(const JSONValue& station, const QString& locale, const Texts& texts);
    static QString action(const JSONValue& action, const QString& locale, const Texts& texts);
};

} // namespace palvine
