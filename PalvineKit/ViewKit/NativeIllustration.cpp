#include "PalvineKit/ViewKit/NativeIllustration.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace palvine {

namespace {

constexpr const char* rawValues[] = {
    "wardrobe",
    "learn",
    "games",
    "photo",
    "voice",
    "today",
    "together",
    "memories",
    "workspace",
    "preparing",
    "room",
    "goodnight",
    "gifts",
    "plaza",
    "membership",
    "focus",
    "timer",
    "breathing",
    "weather",
    "camera",
    "profile",
    "moments",
    "creations",
    "playbook",
    "pose",
    "account",
    "export",
    "reminders",
    "sound",
    "offline",
    "desktop-companion",
    "skills-empty",
    "teach",
    "goodnight-breath",
    "photo-board",
    "connect-four",
    "memory-match",
    "voice-call",
    "own-voice",
    "daily-tools",
    "empty-companions",
    "empty-memories",
    "empty-photos",
    "travel",
    "gym",
    "help",
    "photo-wall",
};

// The pictures are drawn with light-scheme palette colours; the dark picture swaps each for its
// dark value.
QByteArray darkened(QByteArray svg)
{
    static const QList<std::pair<QColor (*)(ColorScheme), bool>> adaptive = {
        {NativeCreationStyle::ink, true},      {NativeCreationStyle::mutedInk, true},
        {NativeCreationStyle::paper, true},    {NativeCreationStyle::canvas, true},
        {NativeCreationStyle::card, true},     {NativeCreationStyle::softFill, true},
        {NativeCreationStyle::hairline, true}, {NativeCreationStyle::blush, true},
        {NativeCreationStyle::roseFill, true}, {NativeCreationStyle::peach, true},
        {NativeCreationStyle::cream, true},    {NativeCreationStyle::mint, true},
        {NativeCreationStyle::warmRed, true},  {NativeCreationStyle::coral, true},
        {NativeCreationStyle::clay, true},     {NativeCreationStyle::gold, true},
        {NativeCreationStyle::green, true},    {NativeCreationStyle::rust, true},
    };
    for (const auto& [colour, _] : adaptive) {
        const QByteArray light = colour(ColorScheme::light).name().toUpper().toLatin1();
        const QByteArray dark = colour(ColorScheme::dark).name().toUpper().toLatin1();
        svg.replace(light, dark);
        svg.replace(light.toLower(), dark);
    }
    return svg;
}

QByteArray picture(NativeIllustrationName name, ColorScheme scheme)
{
    QFile file(QStringLiteral(":/ViewKit/illustrations/%1.svg").arg(rawValue(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = file.readAll();
    return scheme == ColorScheme::dark ? darkened(svg) : svg;
}

} // namespace

const QList<NativeIllustrationName>& allIllustrationNames()
{
    static const QList<NativeIllustrationName> all = [] {
        QList<NativeIllustrationName> list;
        for (int i = 0; i <= static_cast<int>(NativeIllustrationName::photoWall); ++i)
            list.append(static_cast<NativeIllustrationName>(i));
        return list;
    }();
    return all;
}

QString rawValue(NativeIllustrationName name)
{
    return QString::fromLatin1(rawValues[static_cast<int>(name)]);
}

std::optional<NativeIllustrationName> illustrationName(const QString& rawValue)
{
    for (int i = 0; i < static_cast<int>(std::size(rawValues)); ++i)
        if (rawValue == QLatin1String(rawValues[i]))
            return static_cast<NativeIllustrationName>(i);
    return std::nullopt;
}

bool NativeIllustrations::exists(NativeIllustrationName name)
{
    return QFile::exists(QStringLiteral(":/ViewKit/illustrations/%1.svg").arg(rawValue(name)));
}

void NativeIllustrations::paint(QPainter& painter, NativeIllustrationName name, const QRectF& rect, ColorScheme scheme)
{
    QSvgRenderer renderer(picture(name, scheme));
    if (!renderer.isValid())
        return; // a missing picture leaves the frame empty
    const QSizeF natural = renderer.defaultSize();
    const double side = std::min(rect.width(), rect.height());
    const double factor = natural.isEmpty() ? 1 : std::min(side / natural.width(), side / natural.height());
    const QSizeF fitted = natural.isEmpty() ? QSizeF(side, side) : natural * factor;
    renderer.render(&painter, QRectF(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2,
                                     fitted.width(), fitted.height()));
}

void NativeIllustrations::paintTile(QPainter& painter, NativeIllustrationName name, const QRectF& rect,
                                    ColorScheme scheme)
{
    NativeShapes::fill(painter, rect, 12, NativeCreationStyle::canvas(scheme));
    paint(painter, name, rect, scheme);
}

NativeIllustration::NativeIllustration(NativeIllustrationName name, double size, bool tile, QWidget* parent)
    : QWidget(parent), m_name(name), m_tile(tile)
{
    setFixedSize(static_cast<int>(size), static_cast<int>(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    ViewEnvironment::track(this);
}

void NativeIllustration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    if (m_tile)
        NativeIllustrations::paintTile(painter, m_name, QRectF(rect()), scheme);
    else
        NativeIllustrations::paint(painter, m_name, QRectF(rect()), scheme);
}

} // namespace palvine
