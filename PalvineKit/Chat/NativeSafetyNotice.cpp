#include "PalvineKit/Chat/NativeSafetyNotice.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const QString& key)
{
    return NativeCopy::text(key, NativeCopy::locale());
}

QString copy(const char* key)
{
    return copy(QString::fromLatin1(key));
}

// A rounded box with a hairline outline and, optionally, the card fill.
class OutlinedBox : public QWidget {
public:
    OutlinedBox(bool filled, double radius, int padding) : m_filled(filled), m_radius(radius)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding, padding, padding, padding);
        layout->setSpacing(padding);
        ViewEnvironment::track(this);
    }
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = env.hairline() / 2;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
        if (m_filled)
            painter.fillPath(shape, NativeCreationStyle::card(env.scheme));
        painter.setPen(QPen(NativeCreationStyle::hairline(env.scheme), env.hairline()));
        painter.drawPath(shape);
    }

private:
    bool m_filled;
    double m_radius;
};

// One hairline across the width.
class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::hairline(ViewEnvironment::values(this).scheme));
    }
};

NativeText* plainText(const QString& text, NativeTypography typography, const char* name = nullptr)
{
    auto* label = new NativeText(text, typography);
    label->setTextFormat(Qt::PlainText);
    label->setWraps(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The desktop dials when some application claims "tel:" addresses.
bool desktopHasDialer()
{
    static const bool found = [] {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (tool.isEmpty())
            return false;
        QProcess query;
        query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")});
        if (!query.waitForFinished(2000))
            return false;
        return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
    }();
    return found;
}

} // namespace

NativeSafetyNotice::Links NativeSafetyNotice::Links::desktop()
{
    return Links{[](const QUrl& url) { QDesktopServices::openUrl(url); }, &desktopHasDialer};
}

const QUrl& NativeSafetyNotice::directoryURL()
{
    static const QUrl url(QStringLiteral("https://findahelpline.com"));
    return url;
}

const QStringList& NativeSafetyNotice::knownKinds()
{
    static const QStringList kinds{QStringLiteral("minors"), QStringLiteral("self_harm"),
                                   QStringLiteral("sexual"), QStringLiteral("violence"),
                                   QStringLiteral("other"),  QStringLiteral("named_ip"),
                                   QStringLiteral("pose"),   QStringLiteral("check_unavailable")};
    return kinds;
}

NativeSafetyNotice::NativeSafetyNotice(QString kind, std::optional<QString> initialRegion, std::function<void()> back,
                                       Links links, QWidget* parent)
    : QWidget(parent), m_kind(std::move(kind)), m_back(std::move(back)), m_links(std::move(links)),
      m_selectedRegion(std::move(initialRegion))
{
    setObjectName(QStringLiteral("safety.notice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QString NativeSafetyNotice::effectiveKind() const
{
    return knownKinds().contains(m_kind) ? m_kind : QStringLiteral("other");
}

std::optional<NativeCrisisResource> NativeSafetyNotice::currentResource() const
{
    if (!m_selectedRegion)
        return std::nullopt;
    for (const NativeCrisisResource& resource : NativeCrisisResource::all())
        if (resource.id == *m_selectedRegion)
            return resource;
    return std::nullopt;
}

QList<NativeCrisisResource> NativeSafetyNotice::orderedResources() const
{
    QList<NativeCrisisResource> first;
    QList<NativeCrisisResource> rest;
    for (const NativeCrisisResource& resource : NativeCrisisResource::all())
        (m_selectedRegion == resource.id ? first : rest).append(resource);
    return first + rest;
}

QString NativeSafetyNotice::regionName(const QString& code)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    if (territory == QLocale::AnyTerritory)
        return code;
    // Qt names a territory only in its own locales: the name in the texts' language when that
    // language is spoken there, else the English name.
    const QLocale::Language language = QLocale(NativeCopy::locale()).language();
    const QLocale local(language, territory);
    if (local.language() == language && local.territory() == territory && !local.nativeTerritoryName().isEmpty())
        return local.nativeTerritoryName();
    const QString english = QLocale::territoryToString(territory);
    return english.isEmpty() ? code : english;
}

QString NativeSafetyNotice::hotlineTitle(const QString& code)
{
    if (code == QLatin1String("CN"))
        return copy("ui.hotline");
    if (code == QLatin1String("US"))
        return copy("ui.usHotline");
    return regionName(code);
}

QString NativeSafetyNotice::emergencyKey(const std::optional<QString>& region)
{
    if (region == QStringLiteral("CN"))
        return QStringLiteral("ui.emergency");
    if (region == QStringLiteral("US") || region == QStringLiteral("CA"))
        return QStringLiteral("ui.usEmergency");
    return QStringLiteral("ui.emergencyGeneric");
}

void NativeSafetyNotice::selectRegion(std::optional<QString> region)
{
    if (m_selectedRegion == region)
        return;
    m_selectedRegion = std::move(region);
    rebuild();
}

void NativeSafetyNotice::setChoosing(bool choosing)
{
    if (m_choosing == choosing)
        return;
    m_choosing = choosing;
    if (choosing) {
        presentSheet();
    } else if (m_sheet) {
        for (QWidget* ancestor = m_sheet->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
            if (auto* host = qobject_cast<NativeSheetHost*>(ancestor)) {
                host->dismiss();
                break;
            }
        m_sheet = nullptr;
    }
}

void NativeSafetyNotice::rebuild()
{
    if (m_body) {
        // Detached now, deleted later: the body may hold the button whose click led here.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    if (effectiveKind() != QLatin1String("self_harm")) {
        auto* paragraph = plainText(copy(QStringLiteral("safety.") + effectiveKind() + QStringLiteral(".free")),
                                    NativeTypography(NativeTextRole::body, true, m_style.bodyPoints), "safety.text");
        paragraph->setSelectable(true);
        m_body = paragraph;
    } else if (m_closed) {
        auto* reopen = new NativeButton(copy("ui.findLocal"));
        reopen->setObjectName(QStringLiteral("crisis.reopen"));
        reopen->setStyle(NativeSecondaryActionStyle{});
        connect(reopen, &QAbstractButton::clicked, this, [this] {
            m_closed = false;
            rebuild();
        });
        m_body = reopen;
    } else {
        m_body = buildCard();
    }
    layout()->addWidget(m_body);
    updateGeometry();
}

QWidget* NativeSafetyNotice::buildCard()
{
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_style.spacing);

    auto* emergency = new OutlinedBox(true, m_style.boxRadius, m_style.boxPadding);
    emergency->setObjectName(QStringLiteral("crisis.emergency"));
    auto* emergencyRow = new QHBoxLayout;
    emergencyRow->setSpacing(m_style.rowSpacing);
    auto* info = new NativeSymbolView(QStringLiteral("info.circle"), m_style.symbolPoints,
                                      QSizeF(m_style.symbolPoints, m_style.symbolPoints));
    info->setColor(NativeCreationStyle::rust(ViewEnvironment::values(this).scheme));
    emergencyRow->addWidget(info, 0, Qt::AlignTop);
    emergencyRow->addWidget(plainText(copy(emergencyKey(m_selectedRegion)),
                                      NativeTypography(NativeTextRole::body, true, m_style.bodyPoints),
                                      "crisis.emergencyText"),
                            1);
    emergency->column()->addLayout(emergencyRow);
    column->addWidget(emergency);

    auto* card = new NativeUICard;
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(m_style.rowSpacing);
    headerRow->addWidget(new NativeUISymbolTile(QStringLiteral("heart.text.square"), QStringLiteral("touch")), 0,
                         Qt::AlignTop);
    headerRow->addWidget(plainText(copy("ui.crisisTitle"),
                                   NativeTypography(NativeTextRole::title, true, m_style.titlePoints), "crisis.title"),
                         1);
    card->addWidget(header);
    card->addWidget(plainText(copy("ui.crisisIntro"),
                              NativeTypography(NativeTextRole::detail, true, m_style.detailPoints), "crisis.intro"));
    card->addWidget(buildRegionBox());

    auto* others = new NativeNavigationRow(copy("ui.otherRegions"), std::nullopt, QStringLiteral("phone.fill"), false);
    others->setObjectName(QStringLiteral("crisis.otherRegions"));
    connect(others, &QAbstractButton::clicked, this, [this] { setChoosing(true); });
    card->addWidget(others);
    card->addWidget(new Divider);
    auto* directory = new NativeNavigationRow(copy("ui.findLocal"), std::nullopt, QStringLiteral("globe"), true);
    directory->setObjectName(QStringLiteral("crisis.directory"));
    connect(directory, &QAbstractButton::clicked, this, [this] { m_links.open(directoryURL()); });
    card->addWidget(directory);

    auto* back = new NativeButton(copy("ui.backChat"));
    back->setObjectName(QStringLiteral("crisis.back"));
    back->setStyle(NativeSecondaryActionStyle{true, false, std::nullopt});
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (m_back) {
            m_back();
            return;
        }
        m_closed = true;
        rebuild();
    });
    card->addWidget(back);
    column->addWidget(card);
    column->addStretch(1);
    return stack;
}

QWidget* NativeSafetyNotice::buildRegionBox()
{
    auto* box = new OutlinedBox(false, m_style.boxRadius, m_style.regionPadding);
    box->setObjectName(QStringLiteral("crisis.regionBox"));
    const std::optional<NativeCrisisResource> current = currentResource();
    const NativeTypography detail(NativeTextRole::detail, true, m_style.detailPoints);

    auto* regionRow = new QHBoxLayout;
    regionRow->setSpacing(m_style.rowSpacing);
    const QString name = current ? regionName(current->id) : copy("ui.chooseRegion");
    regionRow->addWidget(plainText(copy("ui.region") + QStringLiteral(" \u00B7 ") + name, detail, "crisis.region"), 1);
    auto* change = new NativeButton(copy("ui.changeRegion"));
    change->setObjectName(QStringLiteral("crisis.changeRegion"));
    change->setStyle(NativeQuietButtonStyle{});
    change->setMinimumHeight(m_style.minimumTapHeight);
    connect(change, &QAbstractButton::clicked, this, [this] { setChoosing(true); });
    regionRow->addWidget(change, 0, Qt::AlignVCenter);
    box->column()->addLayout(regionRow);

    if (!current) {
        auto* find = new NativeButton(copy("ui.findLocal"));
        find->setObjectName(QStringLiteral("crisis.find"));
        find->setStyle(PrimaryButtonStyle{true, false});
        connect(find, &QAbstractButton::clicked, this, [this] { m_links.open(directoryURL()); });
        box->column()->addWidget(find);
        return box;
    }

    box->column()->addWidget(plainText(hotlineTitle(current->id),
                                       NativeTypography(NativeTextRole::control, true, m_style.hotlinePoints),
                                       "crisis.hotline"));
    const bool dials = m_links.canDial && m_links.canDial();
    // Without a dialer the number stays large enough to read across a room and copy by hand.
    auto* number =
        plainText(current->number, dials ? detail : NativeTypography(NativeTextRole::title, true, m_style.numberPoints),
                  "crisis.number");
    number->setSelectable(true);
    box->column()->addWidget(number);
    if (!dials) {
        box->column()->addWidget(plainText(copy("ui.callCopyHint"), detail, "crisis.callHint"));
        return box;
    }
    auto* call = new NativeButton(copy("ui.call988").replace(QStringLiteral("988"), current->number));
    call->setObjectName(QStringLiteral("crisis.call"));
    call->setSymbol(QStringLiteral("phone.fill"));
    call->setStyle(PrimaryButtonStyle{true, false});
    const QUrl dial = current->dialURL();
    connect(call, &QAbstractButton::clicked, this, [this, dial] { m_links.open(dial); });
    box->column()->addWidget(call);
    return box;
}

void NativeSafetyNotice::presentSheet()
{
    auto* sheet = new NativeSheetFrame(NativeSheetWidth::standard, false, true);
    sheet->setObjectName(QStringLiteral("crisis.regionSheet"));
    sheet->setMinimumSize(m_style.sheetWidth, m_style.sheetHeight);
    sheet->headerLayout()->addWidget(
        plainText(copy("ui.chooseRegion"), NativeTypography(NativeTextRole::title, true, m_style.titlePoints)));
    auto* rows = new NativeUICard;
    for (const NativeCrisisResource& resource : orderedResources()) {
        auto* row = new NativeNavigationRow(regionName(resource.id), resource.number, QStringLiteral("phone.fill"));
        row->setObjectName(QStringLiteral("crisis.region.") + resource.id);
        const QString id = resource.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            selectRegion(id);
            setChoosing(false);
        });
        rows->addWidget(row);
    }
    sheet->contentLayout()->addWidget(rows);
    sheet->footerLayout()->addStretch(1);
    auto* done = new NativeButton(copy("ui.done"));
    done->setObjectName(QStringLiteral("crisis.done"));
    connect(done, &QAbstractButton::clicked, this, [this] { setChoosing(false); });
    sheet->footerLayout()->addWidget(done);
    m_sheet = sheet;
    const QPointer<NativeSafetyNotice> self(this);
    NativeSheetHost::present(window(), sheet, false, [self] {
        if (self) {
            self->m_sheet = nullptr;
            self->m_choosing = false;
        }
    });
}

} // namespace palvine
