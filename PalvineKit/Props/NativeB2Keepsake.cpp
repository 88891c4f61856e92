#include "PalvineKit/Props/NativeB2Keepsake.h"

#include "PalvineKit/Props/NativeGiftPicture.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

namespace {

NativeText* line(const QString& value, NativeTextRole role, double points, const QString& name)
{
    auto* text = new NativeText(value, NativeTypography(role, true, points));
    text->setTextFormat(Qt::PlainText);
    text->setWraps(true);
    text->setObjectName(name);
    return text;
}

} // namespace

QList<QPair<QString, QString>> NativeB2Keepsake::furtherLines(const JSONValue& value)
{
    QList<QPair<QString, QString>> lines;
    const JSONValue::Object members = value.object();
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (it.key() == QLatin1String("title") || it.key() == QLatin1String("text") || it.key() == QLatin1String("url"))
            continue;
        if (it.value().kind() == JSONValue::Kind::string && !it.value().string().isEmpty())
            lines.append({it.key(), it.value().string()});
    }
    return lines;
}

NativeB2Keepsake::NativeB2Keepsake(PalvineClient* client, const JSONValue& value, int attempt, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gifts.sheet.keepsake"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QString url = value["url"].string();
    if (!url.isEmpty()) {
        auto* picture = new NativeGiftPicture(client, url, attempt, {});
        picture->setObjectName(QStringLiteral("keepsake.picture"));
        picture->setMinimumHeight(180);
        layout->addWidget(picture);
    }
    const QString title = value["title"].string();
    layout->addWidget(line(title.isEmpty() ? NativeCopy::text("b2.keepsake") : title, NativeTextRole::headline, 15,
                           QStringLiteral("keepsake.title")));
    if (!value["text"].string().isEmpty())
        layout->addWidget(line(value["text"].string(), NativeTextRole::body, 14, QStringLiteral("keepsake.text")));
    for (const auto& [key, text] : furtherLines(value))
        layout->addWidget(line(text, NativeTextRole::footnote, 12, QStringLiteral("keepsake.") + key));
}

} // namespace palvine
