#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// What sets one script host apart: its script, its global object, the method names it accepts and
// the messages of its three failures.
struct ScriptHostProfile {
    QString scriptName;                 // file name without ".js"
    QString globalObject;               // declared by the script with a top-level `var`
    std::optional<QStringList> methods; // absent: any name
    QString missingText;
    QString loadFailureText;
    QString callFailureText;

    static const ScriptHostProfile& engine();
    static const ScriptHostProfile& life();
    static const ScriptHostProfile& studio();
};

} // namespace palvine
