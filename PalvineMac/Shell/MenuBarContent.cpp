#include "PalvineMac/Shell/MenuBarContent.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacCompanionAvatar.h"
#include "PalvineMac/Shell/MenuBarCompanionRow.h"
#include "PalvineMac/Shell/MenuBarRow.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Detach.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int pictureSize = 36;
constexpr int replyLines = 4;
constexpr double composerCorner = 10;

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

std::optional<QUrl> coverURL(const MacCompanion& companion, const QUrl& base)
{
    if (!companion.value.template_ || !companion.value.template_->coverUrl)
        return std::nullopt;
    return CatalogMediaURL::resolve(companion.value.template_->coverUrl, base);
}

// The header's picture: the companion's, or the person symbol when there is none to show.
class MenuBarPicture : public QWidget {
public:
    explicit MenuBarPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("menubar.picture"));
        setFixedSize(pictureSize, pictureSize);
        ViewEnvironment::track(this);
    }

    void setAvatar(std::optional<MacCompanionAvatar> avatar)
    {
        m_avatar = std::move(avatar);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_avatar)
            m_avatar->paint(painter, QPointF(0, 0), env);
        else
            NativeSymbols::paint(painter, QStringLiteral("person.crop.circle"), QRectF(rect()),
                                 NativeCreationStyle::secondaryInk(env.scheme));
    }

private:
    std::optional<MacCompanionAvatar> m_avatar;
};

// The quick-send composer's rounded, faintly filled field.
class ComposerFrame : public QWidget {
public:
    explicit ComposerFrame(QWidget* parent) : QWidget(parent) { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = NativeCreationStyle::secondaryInk(ViewEnvironment::values(this).scheme);
        fill.setAlphaF(0.1F);
        NativeShapes::fill(painter, QRectF(rect()), composerCorner, fill);
    }
};

// The reply preview's card.
class ReplySurface : public QWidget {
public:
    explicit ReplySurface(QWidget* parent) : QWidget(parent) { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeReadingSurface{20, true}.paintSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                                    ViewEnvironment::values(this));
    }
};

// A hairline with 4 free above and below.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(9);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.fillRect(QRectF(0, 4, width(), env.hairline()), NativeCreationStyle::divider(env.scheme));
    }
};

QWidget* divider(QWidget* parent)
{
    return new Divider(parent);
}

} // namespace

MenuBarContent::MenuBarContent(MacAppModel& model, Actions actions, QWidget* parent)
    : QWidget(parent), m_model(&model), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("menubar.content"));
    setFixedWidth(panelWidth);
    ViewEnvironment::track(this);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(12);
    stack->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_picture = new MenuBarPicture(this);
    header->addWidget(m_picture, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new NativeText({}, NativeTypography(NativeTextRole::headline), this);
    m_title->setObjectName(QStringLiteral("menubar.title"));
    m_status = new NativeText({}, NativeTypography(NativeTextRole::detail), this);
    m_status->setObjectName(QStringLiteral("menubar.status"));
    m_status->setWraps(true);
    column->addWidget(m_title);
    column->addWidget(m_status);
    header->addLayout(column, 1);
    stack->addLayout(header);

    m_clock = new NativeText({}, NativeTypography(NativeTextRole::detail), this);
    m_clock->setObjectName(QStringLiteral("menubar.clock"));
    stack->addWidget(m_clock);
    stack->addWidget(makeQuickSend());

    m_switcher = new QWidget(this);
    m_switcher->setObjectName(QStringLiteral("menubar.switcher"));
    auto* switcher = new QVBoxLayout(m_switcher);
    switcher->setContentsMargins(0, 0, 0, 0);
    switcher->setSpacing(0);
    m_switcherRows = new QVBoxLayout;
    m_switcherRows->setSpacing(0);
    switcher->addLayout(m_switcherRows);
    switcher->addWidget(divider(m_switcher));
    stack->addWidget(m_switcher);

    stack->addWidget(makeActions());

    m_minute.setSingleShot(true);
    connect(&m_minute, &QTimer::timeout, this, &MenuBarContent::refreshClock);
    connect(&model, &MacAppModel::changed, this, &MenuBarContent::refresh);
    NativeLanguageModifier::apply(this, [this] { refresh(); });
    refresh();
}

QWidget* MenuBarContent::makeQuickSend()
{
    m_quickSend = new QWidget(this);
    m_quickSend->setObjectName(QStringLiteral("menubar.quickSend"));
    auto* block = new QVBoxLayout(m_quickSend);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);

    auto* composer = new ComposerFrame(m_quickSend);
    composer->setMinimumHeight(34);
    auto* row = new QHBoxLayout(composer);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_line = new QLineEdit(composer);
    m_line->setObjectName(QStringLiteral("menubar.say"));
    m_line->setFrame(false);
    m_line->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_line->setStyleSheet(QStringLiteral("background: transparent;"));
    m_send = new NativeButton(QString(), composer);
    m_send->setObjectName(QStringLiteral("menubar.send"));
    m_send->setSymbol(QStringLiteral("return"));
    m_send->setIconOnly(true);
    row->addWidget(m_line, 1);
    row->addWidget(m_send);
    const auto applyInk = [line = m_line] {
        const NativeEnvironmentValues env = ViewEnvironment::values(line);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Text, NativeCreationStyle::ink(env.scheme));
        palette.setColor(QPalette::PlaceholderText, NativeCreationStyle::mutedInk(env.scheme));
        line->setPalette(palette);
    };
    applyInk();
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, m_line, applyInk);
    connect(m_line, &QLineEdit::returnPressed, this, &MenuBarContent::sendLine);
    connect(m_line, &QLineEdit::textChanged, this, &MenuBarContent::refresh);
    connect(m_send, &QAbstractButton::clicked, this, &MenuBarContent::sendLine);
    block->addWidget(composer);

    m_reply = new ReplySurface(m_quickSend);
    m_reply->setObjectName(QStringLiteral("menubar.reply"));
    auto* replyLayout = new QVBoxLayout(m_reply);
    replyLayout->setContentsMargins(10, 10, 10, 10);
    m_replyText = new NativeText({}, NativeTypography(NativeTextRole::callout, false), m_reply);
    m_replyText->setObjectName(QStringLiteral("menubar.replyText"));
    m_replyText->setWraps(true);
    replyLayout->addWidget(m_replyText);
    block->addWidget(m_reply);

    m_progress = new QProgressBar(m_quickSend);
    m_progress->setObjectName(QStringLiteral("menubar.progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(96, 6);
    block->addWidget(m_progress);
    return m_quickSend;
}

QWidget* MenuBarContent::makeActions()
{
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("menubar.actions"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const auto add = [&](const char* name, const char* key, const char* symbol, const QString& hint) {
        auto* row = new MenuBarRow(text(key), QString::fromLatin1(symbol), hint, list);
        row->setObjectName(QString::fromLatin1(name));
        rows->addWidget(row);
        m_rowTitles.append({row, key});
        return row;
    };
    // The hints name the keys as this desktop writes them.
    MenuBarRow* open = add("menubar.openMainWindow", "shell.open_main_window", "macwindow", QStringLiteral("Ctrl+1"));
    connect(open, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openMainWindow)
            m_actions.openMainWindow();
    });
    m_sound = add("menubar.sound", "shell.companion_sound", "speaker.wave.2", {});
    m_sound->setCheckable(true);
    connect(m_sound, &QAbstractButton::clicked, this, [this](bool on) {
        if (m_model)
            m_model->setSoundEnabled(on);
    });
    MenuBarRow* stop = add("menubar.stopReply", "shell.stop_reply", "stop.circle", QStringLiteral("Ctrl+."));
    connect(stop, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->stopReply();
    });
    rows->addWidget(divider(list));
    MenuBarRow* settings = add("menubar.settings", "shell.settings_7a0ee7", "gearshape", {});
    connect(settings, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openSettings)
            m_actions.openSettings();
    });
    MenuBarRow* quit = add("menubar.quit", "shell.quit_palvine", "power", QStringLiteral("Ctrl+Q"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAbstractButton::clicked, this, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });
    return list;
}

MenuBarContent::Preview MenuBarContent::preview(bool sent, bool sending, const QString& streamingReply,
                                                const QList<ChatMessage>& messages)
{
    if (!sent)
        return {};
    if (sending) {
        if (!streamingReply.isEmpty())
            return {Preview::Kind::text, streamingReply};
        return {Preview::Kind::progress, {}};
    }
    for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
        if (message->role != QLatin1String("user"))
            return {Preview::Kind::text, message->content};
    }
    return {};
}

bool MenuBarContent::personKit(const QString& kitId)
{
    return kitId.startsWith(QLatin1String("human")) || kitId.startsWith(QLatin1String("memorial"));
}

std::optional<MacCompanion> MenuBarContent::selectedCompanion() const
{
    if (!m_model || !m_model->selectedID())
        return std::nullopt;
    for (const MacCompanion& companion : m_model->companions()) {
        if (companion.id() == *m_model->selectedID())
            return companion;
    }
    return std::nullopt;
}

QString MenuBarContent::statusLine() const
{
    const std::optional<MacCompanion> companion = selectedCompanion();
    if (!m_model || !m_model->authenticated() || !companion)
        return text("shell.a_space_for_the_company_you_care_about");
    // The desktop widgets' mood lines need their snapshot, which this application does not keep:
    // the day line stands in, as it does before a first snapshot.
    return NativeCompanionDay::text(companion->value.kitId(), companion->value.dayCount, NativeCopy::locale());
}

void MenuBarContent::sendLine()
{
    const QString trimmed = m_line->text().trimmed();
    if (trimmed.isEmpty() || !m_model || m_model->sending())
        return;
    m_line->clear();
    m_sent = true;
    refresh();
    const QPointer<MacAppModel> model = m_model;
    detach([](QPointer<MacAppModel> model, QString line) -> QCoro::Task<void> {
        if (!model)
            co_return;
        QCoro::Task<bool> send = model->sendChatTurn(line);
        co_await std::move(send);
    }(model, trimmed));
}

void MenuBarContent::refresh()
{
    if (!m_model)
        return;
    const std::optional<MacCompanion> companion = selectedCompanion();
    const bool authenticated = m_model->authenticated();
    const bool showsCompanion = authenticated && companion.has_value();

    if (companion)
        static_cast<MenuBarPicture*>(m_picture)->setAvatar(
            MacCompanionAvatar{coverURL(*companion, m_model->configuration().baseURL),
                               personKit(companion->value.kitId()), pictureSize, companion->value.name});
    else
        static_cast<MenuBarPicture*>(m_picture)->setAvatar(std::nullopt);
    m_title->setText(showsCompanion ? m_model->selectedCompanionName() : QStringLiteral("Palvine"));
    m_status->setText(statusLine());

    m_clock->setVisible(showsCompanion);
    m_quickSend->setVisible(showsCompanion);
    if (showsCompanion)
        refreshClock();
    else
        m_minute.stop();

    m_line->setPlaceholderText(NativeCopy::format(QStringLiteral("shell.say_to"),
                                                  {{QStringLiteral("name"), m_model->selectedCompanionName()}},
                                                  NativeCopy::locale()));
    m_line->setEnabled(!m_model->sending());
    m_send->setEnabled(!m_model->sending() && !m_line->text().trimmed().isEmpty());
    const QString sendLabel = text("shell.send_current_draft");
    m_send->setText(sendLabel);
    m_send->setAccessibleName(sendLabel);

    const Preview shown = preview(m_sent, m_model->sending(), m_model->streamingReply(), m_model->messages());
    m_progress->setVisible(shown.kind == Preview::Kind::progress);
    m_reply->setVisible(shown.kind == Preview::Kind::text);
    if (shown.kind == Preview::Kind::text) {
        m_replyText->setText(shown.text);
        m_replyText->setMaximumHeight(replyLines * m_replyText->fontMetrics().lineSpacing());
    }

    refreshSwitcher();
    for (const auto& [row, key] : std::as_const(m_rowTitles))
        row->setTitle(text(key));

    m_sound->setChecked(m_model->soundEnabled());
    m_sound->setEnabled(showsCompanion);
    update();
}

void MenuBarContent::refreshClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_clock->setText(QLocale(NativeCopy::locale()).toString(now.time(), QLocale::ShortFormat));
    // Wakes on the next minute.
    const int intoMinute = now.time().second() * 1000 + now.time().msec();
    if (isVisible() && m_clock->isVisibleTo(this))
        m_minute.start(60'000 - intoMinute);
}

void MenuBarContent::refreshSwitcher()
{
    const QList<MacCompanion>& companions = m_model->companions();
    const bool shown = m_model->authenticated() && companions.size() > 1;
    m_switcher->setVisible(shown);
    QStringList wanted;
    if (shown) {
        for (const MacCompanion& companion : companions)
            wanted.append(companion.id() + QLatin1Char('\n') + companion.value.name + QLatin1Char('\n') +
                          (companion.id() == m_model->selectedID() ? QLatin1Char('1') : QLatin1Char('0')));
    }
    if (wanted == m_switcherShown)
        return;
    m_switcherShown = wanted;
    while (QLayoutItem* item = m_switcherRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!shown)
        return;
    const QUrl base = m_model->configuration().baseURL;
    for (const MacCompanion& companion : companions) {
        auto* row = new MenuBarCompanionRow(
            MacCompanionAvatar{coverURL(companion, base), personKit(companion.value.kitId()), 20, companion.value.name},
            companion.id() == m_model->selectedID(), m_switcher);
        row->setObjectName(QStringLiteral("menubar.companion.") + companion.id());
        connect(row, &QAbstractButton::clicked, this, [model = m_model, companion] {
            if (model)
                detach(model->openCompanion(companion));
        });
        m_switcherRows->addWidget(row);
    }
}

void MenuBarContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

void MenuBarContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshClock();
}

} // namespace palvine
