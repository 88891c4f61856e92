#pragma once

#include "PalvineModels/JSONValue.h"

#include <QWidget>

namespace palvine {

class PalvineClient;

// One keepsake: its picture when it has one, its title ("Keepsake" without one), its text, and the
// further text members of the record as quiet lines.
class NativeB2Keepsake : public QWidget {
    Q_OBJECT
public:
    NativeB2Keepsake(PalvineClient* client, const JSONValue& value, int attempt = 0, QWidget* parent = nullptr);

    // The members shown as further lines, in the record's key order: every non-empty text apart from
    // the title, the text and the picture's address.
    static QList<QPair<QString, QString>> furtherLines(const JSONValue& value);
};

} // namespace palvine
