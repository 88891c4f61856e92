#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>

#include <optional>

namespace palvine {

// The today pages' pure rules: the text of a companion's line, whether the bond sections show, the
// bond meter's fill and the counts shown.
namespace NativeTodayLines {

// A line object's text: its "text" when not empty, else its "lineKey" under "space." (the person form
// "_person" for a human or memorial kit when the tables hold it) filled with the name and "params".
QString lineText(const JSONValue& line, const QString& name, const QString& kit);
// The room panel's variant: the person form for exactly "human", "memorial" or "human_memorial",
// whether or not the tables hold it.
QString panelLineText(const JSONValue& line, const QString& name, const QString& kit);
// Flame, bond meter and surprise show for a living companion: human, dog, cat or animal.
bool showsBond(const QString& kit);
// intoLevel / toNext (toNext below 1 counts as 1), kept within 0...1.
double meterFraction(const JSONValue& xp);
// The whole part of a number toward zero; 0 for anything else or out of range.
qint64 count(const JSONValue& value);
// The first non-empty "@"-separated part of a kit ("" when none).
QString kitFamily(const QString& kit);

} // namespace NativeTodayLines

} // namespace palvine
