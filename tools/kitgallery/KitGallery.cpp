#include "tools/kitgallery/KitGallery.h"

#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeChoiceControls.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeDisclosureGroup.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineKit/ViewKit/NativePlates.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeStages.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"

#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// A panel with the page background and a column of labelled sections.
class Panel : public QWidget {
public:
    Panel()
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(24, 24, 24, 24);
        m_column->setSpacing(14);
    }
    void section(const QString& title)
    {
        auto* text = new NativeText(title, NativeTypography(NativeTextRole::eyebrow, true), this);
        m_column->addSpacing(6);
        m_column->addWidget(text);
    }
    void add(QWidget* widget, Qt::Alignment alignment = {}) { m_column->addWidget(widget, 0, alignment); }
    void addRow(const QList<QWidget*>& widgets)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch(1);
        m_column->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    }

private:
    QVBoxLayout* m_column;
};

NativeButton* button(const QString& title, auto style, bool enabled = true)
{
    auto* b = new NativeButton(title);
    b->setStyle(style);
    b->setEnabled(enabled);
    return b;
}

// Paints a grid of things with their names.
class GridView : public QWidget {
public:
    GridView(int count, int cell, int columns, std::function<void(QPainter&, int, QRectF)> paintCell)
        : m_count(count), m_cell(cell), m_columns(columns), m_paint(std::move(paintCell))
    {
        setFixedSize(columns * cell, ((count + columns - 1) / columns) * cell);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_count; ++i) {
            const int column = i % m_columns;
            const int row = i / m_columns;
            m_paint(painter, i, QRectF(column * m_cell, row * m_cell, m_cell, m_cell));
        }
    }

private:
    int m_count, m_cell, m_columns;
    std::function<void(QPainter&, int, QRectF)> m_paint;
};

QWidget* palettePage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Palette"));
    using F = QColor (*)(ColorScheme);
    static const QList<std::pair<const char*, F>> colours = {
        {"ink", NativeCreationStyle::ink},           {"mutedInk", NativeCreationStyle::mutedInk},
        {"faintInk", NativeCreationStyle::faintInk}, {"paper", NativeCreationStyle::paper},
        {"canvas", NativeCreationStyle::canvas},     {"card", NativeCreationStyle::card},
        {"softFill", NativeCreationStyle::softFill}, {"hairline", NativeCreationStyle::hairline},
        {"coral", NativeCreationStyle::coral},       {"coralDeep", NativeCreationStyle::coralDeep},
        {"warmRed", NativeCreationStyle::warmRed},   {"brick", NativeCreationStyle::brick},
        {"rust", NativeCreationStyle::rust},         {"clay", NativeCreationStyle::clay},
        {"blush", NativeCreationStyle::blush},       {"roseFill", NativeCreationStyle::roseFill},
        {"peach", NativeCreationStyle::peach},       {"cream", NativeCreationStyle::cream},
        {"gold", NativeCreationStyle::gold},         {"amber", NativeCreationStyle::amber},
        {"honey", NativeCreationStyle::honey},       {"green", NativeCreationStyle::green},
        {"forest", NativeCreationStyle::forest},     {"mint", NativeCreationStyle::mint},
    };
    auto* grid = new GridView(static_cast<int>(colours.size()), 112, 6, [](QPainter& p, int i, QRectF r) {
        const ColorScheme scheme = ViewEnvironment::shared().colorScheme();
        const QRectF swatch = r.adjusted(8, 8, -8, -36);
        p.setBrush(colours[i].second(scheme));
        p.setPen(NativeCreationStyle::hairline(scheme));
        p.drawRoundedRect(swatch, 10, 10);
        p.setPen(NativeCreationStyle::ink(scheme));
        p.setFont(NativeTypography(NativeTextRole::metadata).font(ViewEnvironment::values(nullptr)));
        p.drawText(r.adjusted(8, r.height() - 32, -4, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(colours[i].first));
    });
    panel->add(grid);
    panel->section(QStringLiteral("Text roles"));
    static const char* roleNames[] = {"display",       "title",        "headline",     "body",           "callout",
                                      "footnote",      "numeral",      "waterCount",   "waterCardCount", "readingQuote",
                                      "radioTitle",    "panelTitle",   "sidebarTitle", "cardTitle",      "dayTitle",
                                      "companionName", "companionTag", "pageTitle",    "eyebrow",        "section",
                                      "control",       "detail",       "metadata"};
    for (NativeTextRole role : allNativeTextRoles()) {
        const QString sample = role == NativeTextRole::numeral || role == NativeTextRole::waterCount ||
                                       role == NativeTextRole::waterCardCount
                                   ? QStringLiteral("128")
                                   : QString::fromLatin1(roleNames[static_cast<int>(role)]) +
                                         QStringLiteral(" · 今日も一緒に · 오늘도 함께");
        auto* text = new NativeText(sample, NativeTypography(role, true));
        text->setWraps(true);
        panel->add(text);
    }
    return panel;
}

QWidget* buttonsPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Primary"));
    panel->addRow({button(QStringLiteral("Continue"), PrimaryButtonStyle{}),
                   button(QStringLiteral("Saving"), PrimaryButtonStyle{false, true}, false),
                   button(QStringLiteral("Disabled"), PrimaryButtonStyle{}, false),
                   button(QStringLiteral("Play"), NativeMediaPrimaryButtonStyle{})});
    panel->add(button(QStringLiteral("Full width"), PrimaryButtonStyle{true, false}));
    panel->section(QStringLiteral("Secondary"));
    panel->addRow({button(QStringLiteral("Later"), NativeSecondaryActionStyle{}),
                   button(QStringLiteral("Chosen"), NativeSecondaryActionStyle{false, true, std::nullopt}),
                   button(QStringLiteral("Corner 12"), NativeSecondaryButtonStyle{false, 12.0}),
                   button(QStringLiteral("Disabled"), NativeSecondaryActionStyle{}, false)});
    panel->section(QStringLiteral("Tertiary, quiet, header"));
    auto* header = button(QStringLiteral("Settings"), NativeHeaderButtonStyle{});
    header->setSymbol(QStringLiteral("slider.horizontal.3"));
    panel->addRow({button(QStringLiteral("Edit"), NativeTertiaryButtonStyle{}),
                   button(QStringLiteral("Delete"), NativeTertiaryButtonStyle{true}),
                   button(QStringLiteral("Quiet"), NativeQuietButtonStyle{}),
                   button(QStringLiteral("Off"), NativeTertiaryButtonStyle{}, false), header});
    panel->section(QStringLiteral("Navigation"));
    panel->add(button(QStringLiteral("Selected destination"), NativeNavigationButtonStyle{true}));
    panel->add(button(QStringLiteral("Another destination"), NativeNavigationButtonStyle{false}));
    return panel;
}

QWidget* controlsPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Toggles"));
    auto* on = new NativeToggle(QStringLiteral("Task reminders"),
                                QStringLiteral("Notify me when a task is due; the hint wraps when it is long."));
    on->setChecked(true);
    panel->add(on);
    panel->add(new NativeToggle(QStringLiteral("Sync with calendar")));
    panel->section(QStringLiteral("Fields"));
    panel->add(new NativeLabelledField(QStringLiteral("Name"), QStringLiteral("What should we call you?")));
    auto* secure = new NativeLabelledField(QStringLiteral("Password"), QStringLiteral("At least 8 characters"), true);
    secure->lineEdit()->setText(QStringLiteral("hunter22"));
    panel->add(secure);
    panel->section(QStringLiteral("Chips"));
    panel->add(new NativeChipGroup(QStringLiteral("Tone"),
                                   {{QStringLiteral("a"), QStringLiteral("Gentle")},
                                    {QStringLiteral("b"), QStringLiteral("Playful")},
                                    {QStringLiteral("c"), QStringLiteral("温柔")}},
                                   QStringLiteral("b")));
    panel->section(QStringLiteral("Segmented"));
    panel->add(new NativeUISegmentedControl({{QStringLiteral("d"), QStringLiteral("Day")},
                                             {QStringLiteral("w"), QStringLiteral("Week")},
                                             {QStringLiteral("m"), QStringLiteral("Month")}},
                                            QStringLiteral("w")),
               Qt::AlignLeft);
    panel->add(new NativeUISegmentedControl(
                   {{QStringLiteral("a"), QStringLiteral("All")}, {QStringLiteral("b"), QStringLiteral("Mine")}},
                   QStringLiteral("a"), NativeUISegmentedControl::Appearance::tinted, false),
               Qt::AlignLeft);
    panel->add(new NativeSegmentedControl(QStringLiteral("Grouping"),
                                          {{QStringLiteral("a"), QStringLiteral("Days")},
                                           {QStringLiteral("b"), QStringLiteral("Places")},
                                           {QStringLiteral("c"), QStringLiteral("People")}},
                                          QStringLiteral("b")));
    panel->section(QStringLiteral("Field surface"));
    NativeInputStyle surface;
    surface.fieldSurface = true;
    panel->add(new NativeTextInput(QStringLiteral("Search memories"), surface));
    panel->section(QStringLiteral("Disclosure"));
    auto* details =
        new NativeText(QStringLiteral("Shown when the group is open."), NativeTypography(NativeTextRole::body, true));
    auto* disclosure =
        new NativeDisclosureGroup(QStringLiteral("Advanced options"), QStringLiteral("slider.horizontal.3"),
                                  NativeCreationStyle::clay(ViewEnvironment::shared().colorScheme()), details);
    ViewEnvironment::shared().setReduceMotion(true);
    disclosure->setExpanded(true);
    ViewEnvironment::shared().setReduceMotion(false);
    panel->add(disclosure);
    panel->section(QStringLiteral("Number"));
    auto* number = new NativeNumberControl(QStringLiteral("Minutes of focus"), 25, 5, 60, 5);
    number->setFormatted(QStringLiteral("25 min"));
    panel->add(number);
    return panel;
}

QWidget* surfacesPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Card"));
    auto* card = new NativeUICard;
    card->addWidget(new NativeCardHeader(QStringLiteral("TODAY WITH MOCHI"), QStringLiteral("heart.fill")));
    auto* body = new NativeText(QStringLiteral("Cards hold one block of a page on the shared reading surface."),
                                NativeTypography(NativeTextRole::body, true));
    body->setWraps(true);
    card->addWidget(body);
    panel->add(card);
    panel->section(QStringLiteral("Navigation rows"));
    panel->add(new NativeNavigationRow(QStringLiteral("Privacy"), QStringLiteral("What we keep and why"), QString(),
                                       false, NativeIllustrationName::account));
    panel->add(new NativeNavigationRow(QStringLiteral("Help centre"), std::nullopt, QString(), true));
    panel->section(QStringLiteral("Inline failure"));
    panel->add(new NativeInlineFailure(
        QStringLiteral("The list could not be loaded."), QStringLiteral("Check the connection and try again."),
        NativeInlineFailure::Surface::inlineSurface, []() -> QCoro::Task<void> { co_return; }));
    panel->add(new NativeInlineFailure(QStringLiteral("内容暂时无法加载，请稍后再试。"), std::nullopt,
                                       NativeInlineFailure::Surface::room),
               Qt::AlignHCenter);
    panel->add(new NativeBondUnavailable([] {}));
    return panel;
}

QWidget* sheetPage()
{
    auto* window = new Panel;
    window->setMinimumHeight(560);
    auto* sheet = new NativeSheet(QStringLiteral("Reminder settings"), NativeSheetWidth::standard, [] {});
    auto* text = new NativeText(
        QStringLiteral("Sheets are overlays inside the window: a dimmed backdrop, the sheet, Escape to close."),
        NativeTypography(NativeTextRole::body, true));
    text->setWraps(true);
    sheet->contentLayout()->addWidget(text);
    sheet->contentLayout()->addWidget(new NativeToggle(QStringLiteral("Notifications")));
    auto* save = new NativeButton(QStringLiteral("Save"));
    save->setStyle(PrimaryButtonStyle{});
    sheet->footerLayout()->addWidget(save);
    NativeSheetHost::present(window, sheet);
    return window;
}

QWidget* illustrationsPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Illustrations"));
    const auto& names = allIllustrationNames();
    panel->add(new GridView(static_cast<int>(names.size()), 120, 8, [names](QPainter& p, int i, QRectF r) {
        const ColorScheme scheme = ViewEnvironment::shared().colorScheme();
        NativeIllustrations::paint(p, names[i], r.adjusted(14, 4, -14, -24), scheme);
        p.setPen(NativeCreationStyle::mutedInk(scheme));
        p.setFont(NativeTypography(NativeTextRole::metadata).font(ViewEnvironment::values(nullptr)));
        p.drawText(r.adjusted(0, r.height() - 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop, rawValue(names[i]));
    }));
    return panel;
}

QWidget* symbolsPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Symbols"));
    QFile file(QStringLiteral(":/ViewKit/symbols/symbols.json"));
    file.open(QIODevice::ReadOnly);
    const QStringList names = QJsonDocument::fromJson(file.readAll()).object().keys();
    panel->add(new GridView(static_cast<int>(names.size()), 64, 14, [names](QPainter& p, int i, QRectF r) {
        const ColorScheme scheme = ViewEnvironment::shared().colorScheme();
        NativeSymbols::paint(p, names[i], QRectF(r.center().x() - 11, r.top() + 8, 22, 22),
                             NativeCreationStyle::ink(scheme));
        p.setPen(NativeCreationStyle::mutedInk(scheme));
        QFont f = NativeTypography(NativeTextRole::metadata).font(NativeEnvironmentValues{});
        f.setPixelSize(8);
        p.setFont(f);
        p.drawText(r.adjusted(1, 34, -1, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, names[i]);
    }));
    return panel;
}

// Glass chrome of the three kinds over a picture.
class GlassSamples : public QWidget {
public:
    GlassSamples() { setFixedHeight(150); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        NativeIllustratedPlate::drawScene(painter, QSizeF(size()), env.scheme);
        const NativeGlassKind kinds[] = {NativeGlassKind::frost, NativeGlassKind::light, NativeGlassKind::media};
        const char* names[] = {"frost", "light", "media"};
        for (int i = 0; i < 3; ++i) {
            const QRectF pill(24 + i * 150, 40, 130, 44);
            const NativeGlassChrome glass{kinds[i], 22};
            glass.paint(painter, pill, env);
            painter.setPen(NativeCreationStyle::ink(glass.contentScheme(env)));
            painter.setFont(NativeTypography(NativeTextRole::control).font(env));
            painter.drawText(pill, Qt::AlignCenter, QString::fromLatin1(names[i]));
        }
    }
};

QWidget* loadingPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Glass chrome"));
    panel->add(new GlassSamples);
    panel->section(QStringLiteral("Skeleton (shown after one second; drawn here at once)"));
    panel->add(new NativeSkeleton(QStringLiteral("Loading"), 2));
    panel->section(QStringLiteral("Plaza skeleton"));
    panel->add(new NativePlazaSkeleton);
    return panel;
}

QWidget* badgesPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Status badges"));
    panel->addRow({new NativeStatusBadge(QStringLiteral("Here"), NativeStatusBadge::Tone::here),
                   new NativeStatusBadge(QStringLiteral("Away"), NativeStatusBadge::Tone::away),
                   new NativeStatusBadge(QStringLiteral("Needs you"), NativeStatusBadge::Tone::attention),
                   new NativeStatusBadge(QStringLiteral("在家"), NativeStatusBadge::Tone::home)});
    panel->section(QStringLiteral("Tab header, switch"));
    auto* more = new NativeButton(QStringLiteral("More"));
    more->setStyle(NativeHeaderButtonStyle{});
    more->setSymbol(QStringLiteral("ellipsis"));
    panel->add(new NativeTabHeader(QStringLiteral("MEMORIES"), QStringLiteral("Our days together"), more));
    auto* on = new NativeSwitch(QStringLiteral("Show in menu bar"));
    on->setChecked(true);
    panel->add(on);
    panel->section(QStringLiteral("Board tabs, room chrome"));
    panel->add(new NativeCompanionBoardTabs(QStringLiteral("Board"),
                                            {{QStringLiteral("skills"), QStringLiteral("Skills")},
                                             {QStringLiteral("looks"), QStringLiteral("Looks")}},
                                            QStringLiteral("looks")),
               Qt::AlignLeft);
    auto* press = new NativeButton(QStringLiteral("Mute"));
    press->setStyle(NativeRoomPressStyle{8});
    press->setSymbol(QStringLiteral("speaker.wave.2"));
    panel->add(new RoomChromeCapsule(32, press), Qt::AlignLeft);
    panel->section(QStringLiteral("Feature row, icon tile"));
    panel->add(new NativeFeatureRowLabel(QStringLiteral("bell"), QStringLiteral("neutral"), QStringLiteral("Reminders"),
                                         QStringLiteral("3 due today")));
    panel->add(new NativeFeatureRowLabel(QString(), QString(), QStringLiteral("Photo wall"), std::nullopt,
                                         NativeIllustrationName::photoWall));
    panel->section(QStringLiteral("Empty state"));
    auto* empty = new NativeEmptyState(NativeIllustrationName::emptyMemories, QStringLiteral("No memories yet"),
                                       QStringLiteral("Moments you share will gather here."));
    empty->addAction(QStringLiteral("Add a photo"));
    panel->add(empty);
    return panel;
}

QWidget* stagesPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Waiting stage"));
    using S = NativeWaitingStep::State;
    panel->add(new NativeWaitingStage(QStringLiteral("Creating Mochi"), QStringLiteral("This takes a minute or two."),
                                      {{QStringLiteral("1"), QStringLiteral("Reading your photos"), S::complete},
                                       {QStringLiteral("2"), QStringLiteral("Finding the voice"), S::active},
                                       {QStringLiteral("3"), QStringLiteral("Dressing the room"), S::failed},
                                       {QStringLiteral("4"), QStringLiteral("整理房间"), S::pending}},
                                      new NativeIllustration(NativeIllustrationName::preparing, 120)));
    panel->section(QStringLiteral("Start-up (failed)"));
    auto* startup = new NativeStartupView(NativeStartupPhase::failed, []() -> QCoro::Task<void> { co_return; });
    startup->setMinimumHeight(260);
    panel->add(startup);
    return panel;
}

QWidget* platesPage()
{
    auto* panel = new Panel;
    panel->section(QStringLiteral("Illustrated plate"));
    auto* plate = new NativeIllustratedPlate(QStringLiteral("A quiet corner for your companion"));
    plate->setFixedHeight(240);
    panel->add(plate);
    panel->section(QStringLiteral("Polaroid plates"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NativePolaroidPlate(false, QStringLiteral("Developing…")));
    layout->addWidget(new NativePolaroidPlate(true, QStringLiteral("First walk"), new NativeIllustratedPlate));
    row->setMinimumHeight(460);
    panel->add(row);
    return panel;
}

QWidget* templatesPage()
{
    auto* settings = new NativeSettingsPage;
    settings->setMinimumHeight(520);
    auto* title = new NativeText(QStringLiteral("Settings page"), NativeTypography(NativeTextRole::pageTitle, true));
    title->setWraps(true);
    settings->column()->addWidget(title);
    settings->column()->addWidget(
        new NativeToggle(QStringLiteral("Open at login"), QStringLiteral("Start Palvine when you sign in.")));
    settings->column()->addWidget(new NativeButton(QStringLiteral("Default button: secondary")), 0, Qt::AlignLeft);
    auto* card = new NativeUICard;
    card->addWidget(new NativeCardHeader(QStringLiteral("ABOUT"), QStringLiteral("info.circle")));
    card->addWidget(
        new NativeText(QStringLiteral("Palvine 0.1 · 日本語 · 한국어"), NativeTypography(NativeTextRole::body, true)));
    settings->column()->addWidget(card);
    return settings;
}

} // namespace

QList<KitGalleryPage> kitGalleryPages()
{
    return {
        {QStringLiteral("palette"), 720, palettePage},   {QStringLiteral("buttons"), 720, buttonsPage},
        {QStringLiteral("controls"), 560, controlsPage}, {QStringLiteral("surfaces"), 560, surfacesPage},
        {QStringLiteral("sheet"), 900, sheetPage},       {QStringLiteral("illustrations"), 1008, illustrationsPage},
        {QStringLiteral("symbols"), 944, symbolsPage},   {QStringLiteral("loading"), 760, loadingPage},
        {QStringLiteral("badges"), 560, badgesPage},     {QStringLiteral("stages"), 560, stagesPage},
        {QStringLiteral("plates"), 760, platesPage},     {QStringLiteral("templates"), 900, templatesPage},
    };
}

} // namespace palvine
