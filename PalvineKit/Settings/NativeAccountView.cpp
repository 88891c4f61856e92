#include "PalvineKit/Settings/NativeAccountView.h"
#include "PalvineKit/SignIn/NativePasswordView.h"

#include "PalvineKit/Settings/NativeAccountAvatar.h"
#include "PalvineKit/Settings/NativeAccountDeletionView.h"
#include "PalvineKit/Settings/NativeAccountSession.h"
#include "PalvineKit/Settings/NativeInviteView.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Settings/NativeSettingsRow.h"
#include "PalvineKit/Settings/NativeSharedLinksView.h"
#include "PalvineKit/Settings/NativeUpdatesEmailToggle.h"
#include "PalvineKit/Settings/NativeUpdatesView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>

namespace palvine {

NativeAccountView::NativeAccountView(PalvineClient* client, SignOut signOut, SignOut onDeleted,
                                     SaveLocation saveLocation, QWidget* parent)
    : NativeSettingsPage(parent), m_session(new NativeAccountSession(client, this)), m_signOut(std::move(signOut)),
      m_onDeleted(std::move(onDeleted)), m_saveLocation(std::move(saveLocation))
{
    if (!m_saveLocation)
        m_saveLocation = [this](const QString& suggested) -> std::optional<QString> {
            // Our own file dialog: the window stays the active one meanwhile.
            const QString chosen = QFileDialog::getSaveFileName(this, QString(), QDir::home().filePath(suggested),
                                                                QStringLiteral("JSON (*.json)"));
            if (chosen.isEmpty())
                return std::nullopt;
            return chosen;
        };
    setObjectName(QStringLiteral("account.page"));
    QWidget* host = columnHost();
    auto* heading =
        new NativeText(NativeCopy::text("r3.account"), NativeTypography(NativeTextRole::title, true, 22), host);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column()->addWidget(heading);

    m_failure = new QWidget(host);
    m_failure->setObjectName(QStringLiteral("account.failure"));
    new QVBoxLayout(m_failure);
    m_failure->layout()->setContentsMargins(0, 0, 0, 0);
    column()->addWidget(m_failure);

    m_loading = new NativeSkeleton(NativeCopy::text("native.loading"), 1, host);
    column()->addWidget(m_loading);

    auto* header = new QWidget(host);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(16);
    m_avatar = new NativeAccountAvatar(client, header);
    headerRow->addWidget(m_avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = new NativeText({}, NativeTypography(NativeTextRole::title, true, 22), header);
    m_name->setObjectName(QStringLiteral("account.name"));
    m_email = new NativeText({}, NativeTypography(NativeTextRole::callout, true, 13), header);
    m_email->setObjectName(QStringLiteral("account.email"));
    m_email->setSelectable(true);
    m_addName = new NativeButton(NativeCopy::text("r3.addName"), header);
    m_addName->setObjectName(QStringLiteral("account.addName"));
    m_addName->setStyle(NativeSecondaryActionStyle{});
    connect(m_addName, &NativeButton::clicked, this, [this] { setEditing(true); });
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    texts->addWidget(m_addName, 0, Qt::AlignLeft);
    headerRow->addLayout(texts, 1);
    auto* edit = new NativeButton(NativeCopy::text("r3.editProfile"), header);
    edit->setObjectName(QStringLiteral("account.editProfile"));
    edit->setStyle(NativeSecondaryActionStyle{});
    connect(edit, &NativeButton::clicked, this, [this] { setEditing(!m_editing); });
    headerRow->addWidget(edit, 0, Qt::AlignVCenter);
    column()->addWidget(header);

    auto* editGroup = new NativeSettingsGroup(nullptr, nullptr, host);
    m_editGroup = editGroup;
    m_nameField = new NativeTextInput(NativeCopy::text("account.fields.name"));
    m_nameField->setObjectName(QStringLiteral("account.nameField"));
    m_nameField->setFixedWidth(240);
    connect(m_nameField->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { m_session->setName(typed); });
    editGroup->addRow(
        new NativeSettingsRow(NativeCopy::text("account.fields.name"), std::nullopt, std::nullopt, false, m_nameField));
    QPointer<NativeAccountSession> session(m_session);
    auto* remove = NativeSettingsRow::actionRow(NativeCopy::text("account.actions.remove_avatar"), false, [session] {
        if (session)
            session->setAvatar(std::nullopt);
    });
    remove->setObjectName(QStringLiteral("account.removePicture"));
    m_removePicture = remove;
    editGroup->addRow(remove);
    column()->addWidget(editGroup);

    m_saveBar = new QWidget(host);
    auto* saveRow = new QHBoxLayout(m_saveBar);
    saveRow->setContentsMargins(0, 0, 0, 0);
    saveRow->addStretch(1);
    m_save = new NativeButton(NativeCopy::text("account.actions.save"), m_saveBar);
    m_save->setObjectName(QStringLiteral("account.save"));
    m_save->setStyle(PrimaryButtonStyle{});
    connect(m_save, &NativeButton::clicked, this, [session] {
        if (session)
            session->saveName();
    });
    saveRow->addWidget(m_save);
    column()->addWidget(m_saveBar);

    auto* passwordGroup = new NativeSettingsGroup(nullptr, nullptr, host);
    auto* password = NativeSettingsRow::navigationRow(NativeCopy::text("r3.password"), std::nullopt,
                                                      NativeIllustrationName::account);
    password->setObjectName(QStringLiteral("account.password"));
    connect(password, &NativeSettingsRow::clicked, this, [this] { openPassword(); });
    passwordGroup->addRow(password);
    column()->addWidget(passwordGroup);

    auto* pages = new NativeSettingsGroup(nullptr, nullptr, host);
    auto* sharedLinks = NativeSettingsRow::navigationRow(NativeCopy::text("e1.sharedLinks"));
    sharedLinks->setObjectName(QStringLiteral("account.sharedLinks"));
    connect(sharedLinks, &NativeSettingsRow::clicked, this, [this, client] {
        // Pushed on the stack this page sits in, when there is one.
        if (auto* stack = qobject_cast<NativeNavigationStack*>(parentWidget()))
            stack->push(new NativeSharedLinksView(client));
    });
    pages->addRow(sharedLinks);
    auto* invite = NativeSettingsRow::navigationRow(NativeCopy::text("e1.invite"));
    invite->setObjectName(QStringLiteral("account.invite"));
    connect(invite, &NativeSettingsRow::clicked, this, [this, client] {
        if (auto* stack = qobject_cast<NativeNavigationStack*>(parentWidget()))
            stack->push(new NativeInviteView(client));
    });
    pages->addRow(invite);
    auto* updates = NativeSettingsRow::navigationRow(NativeCopy::text("e1.updates"));
    updates->setObjectName(QStringLiteral("account.updates"));
    connect(updates, &NativeSettingsRow::clicked, this, [this, client] {
        if (auto* stack = qobject_cast<NativeNavigationStack*>(parentWidget()))
            stack->push(new NativeUpdatesView(client, m_openUpdate));
    });
    pages->addRow(updates);
    pages->addRow(new NativeUpdatesEmailToggle(client));
    auto* download = new NativeButton(NativeCopy::text("r3.download"));
    download->setObjectName(QStringLiteral("account.export"));
    download->setStyle(NativeSecondaryActionStyle{});
    connect(download, &NativeButton::clicked, this, &NativeAccountView::exportData);
    m_exportButton = download;
    auto* exportRow = new NativeSettingsRow(NativeCopy::text("r3.export"), NativeCopy::text("r3.exportHint"),
                                            NativeIllustrationName::exportArt, false, download);
    auto* exportHolder = new QWidget;
    auto* exportColumn = new QVBoxLayout(exportHolder);
    exportColumn->setContentsMargins(0, 8, 0, 8);
    exportColumn->addWidget(exportRow);
    pages->addRow(exportHolder);
    column()->addWidget(pages);

    auto* account = new NativeSettingsGroup(nullptr, nullptr, host);
    if (m_signOut) {
        auto* signOutRow = NativeSettingsRow::actionRow(NativeCopy::text("r3.logout"), false, [this] {
            const SignOut hook = m_signOut;
            hook();
        });
        signOutRow->setObjectName(QStringLiteral("account.signOut"));
        account->addRow(signOutRow);
    }
    auto* deleteRow = NativeSettingsRow::actionRow(NativeCopy::text("r3.delete"), true, [this] { openDeletion(); });
    deleteRow->setObjectName(QStringLiteral("account.delete"));
    m_deleteRow = deleteRow;
    account->addRow(deleteRow);
    column()->addWidget(account);
    column()->addStretch(1);
    connect(m_session, &NativeAccountSession::changed, this, &NativeAccountView::refresh);
    refresh();
}

NativeAccountView::~NativeAccountView() = default;

void NativeAccountView::setEditing(bool editing)
{
    m_editing = editing;
    refresh();
}

void NativeAccountView::exportData()
{
    m_exportError.reset();
    refresh();
    runExport();
}

QCoro::Task<void> NativeAccountView::runExport()
{
    const QPointer<NativeAccountView> self(this);
    co_await m_session->exportData();
    if (!self || !m_session->exported())
        co_return;
    const QByteArray bytes = *m_session->exported();
    const std::optional<QString> path = m_saveLocation(exportFileName);
    if (path) {
        QSaveFile file(*path);
        // The bytes are the service's answer, unchanged.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            m_exportError = NativeCopy::text("native.eventFailed");
    }
    m_session->clearExported();
    refresh();
}

void NativeAccountView::openPassword()
{
    if (m_passwordSheet)
        return;
    // The profile's e-mail, or empty text when it is missing or not text.
    auto* page = new NativePasswordView(m_session->client(), m_session->profileText(QStringLiteral("email")), true);
    NativeSheetHost* host = NativeSheetHost::present(window(), page);
    m_passwordSheet = host;
    connect(page, &NativePasswordView::dismissRequested, host, [host, page] {
        if (page->canDismiss())
            host->dismiss();
    });
    // While a save runs the sheet stays.
    connect(page, &NativePasswordView::changed, host, [host, page] { host->setBlocksDismissal(!page->canDismiss()); });
}

void NativeAccountView::openDeletion()
{
    if (m_session->busy() || m_deletionSheet)
        return;
    QPointer<NativeAccountView> self(this);
    auto* page = new NativeAccountDeletionView(
        *m_session,
        [self]() -> QCoro::Task<void> {
            if (!self)
                co_return;
            if (self->m_deletionSheet)
                static_cast<NativeSheetHost*>(self->m_deletionSheet.data())->dismiss();
            const SignOut after = self->m_onDeleted;
            if (after)
                co_await after();
        },
        [self] {
            if (self && self->m_deletionSheet)
                static_cast<NativeSheetHost*>(self->m_deletionSheet.data())->dismiss();
        });
    NativeSheetHost* host = NativeSheetHost::present(window(), page, false, [self] {
        if (self)
            self->m_session->setDeletionWord(QString());
    });
    m_deletionSheet = host;
    // While the deletion runs the sheet stays.
    connect(m_session, &NativeAccountSession::changed, host,
            [this, host] { host->setBlocksDismissal(m_session->busy()); });
}

void NativeAccountView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    m_session->load();
}

void NativeAccountView::hideEvent(QHideEvent* event)
{
    NativeSettingsPage::hideEvent(event);
    m_session->reset();
}

void NativeAccountView::refresh()
{
    const NativeAccountSession& session = *m_session;
    const bool loaded = !session.value().isNull();
    const NativeAccountIdentity identity = session.identity();

    const QString failure = session.error().value_or(m_exportError.value_or(QString()));
    if (failure != m_shownFailure) {
        m_shownFailure = failure;
        QLayout* layout = m_failure->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!failure.isEmpty()) {
            QPointer<NativeAccountSession> owner(m_session);
            layout->addWidget(new NativeInlineFailure(
                failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                [owner]() -> QCoro::Task<void> {
                    if (owner)
                        co_await owner->load();
                },
                m_failure));
        }
    }
    m_failure->setVisible(!failure.isEmpty());
    m_loading->setVisible(session.busy() && !loaded);

    static_cast<NativeAccountAvatar*>(m_avatar)->setRefreshKey(session.value()[QStringLiteral("profile")]);
    m_name->setText(identity.displayName);
    m_email->setText(session.profileText(QStringLiteral("email")));
    m_addName->setVisible(identity.needsName && loaded);
    m_editGroup->setVisible(m_editing);
    if (m_nameField->lineEdit()->text() != session.name())
        m_nameField->lineEdit()->setText(session.name());
    const bool hasAvatar = session.value()[QStringLiteral("profile")][QStringLiteral("has_avatar")].boolean();
    m_removePicture->setEnabled(!session.busy() && hasAvatar);

    m_exportButton->setEnabled(!session.busy());
    m_deleteRow->setEnabled(!session.busy());
    m_saveBar->setVisible(session.hasChanges());
    m_save->setEnabled(!session.busy() && !session.name().trimmed().isEmpty() &&
                       session.name().size() <= NativeAccountSession::maximumNameLength);
}

} // namespace palvine
