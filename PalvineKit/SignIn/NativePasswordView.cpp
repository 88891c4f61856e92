#include "PalvineKit/SignIn/NativePasswordView.h"

#include "PalvineKit/SignIn/NativePasswordAuthority.h"
#include "PalvineKit/SignIn/NativeSignInMethods.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Passwords/NativePasswordRule.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/UserAccountEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

std::optional<qint64> serverStatus(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        if (failure.kind() == PalvineError::Kind::server)
            return failure.status();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

NativePasswordView::NativePasswordView(PalvineClient* client, QString email, bool showSignInMethods, QWidget* parent)
    : NativeCanvas(parent), m_client(client), m_email(std::move(email)), m_cancel(new NativeButton(copy("ui.cancel"))),
      m_savedText(new NativeText(copy("ui.saved"))), m_done(new NativeButton(copy("ui.done"))),
      m_loadingCard(new NativeUICard), m_loadingLine(new NativeText), m_retry(new NativeButton(copy("ui.retry"))),
      m_subtitle(new NativeText({}, NativeTypography(NativeTextRole::detail))), m_form(new NativeUICard),
      m_currentField(new NativeLabelledField(copy("ui.currentPassword"), copy("ui.passwordPlaceholder"), true)),
      m_passwordField(new NativeLabelledField(copy("ui.newPassword"), copy("ui.passwordPlaceholder"), true)),
      m_confirmationField(new NativeLabelledField(copy("ui.confirmPassword"), copy("ui.passwordPlaceholder"), true)),
      m_weak(new NativeText(copy("ui.passwordWeak"), NativeTypography(NativeTextRole::detail))),
      m_mismatch(new NativeText(copy("ui.passwordMismatch"), NativeTypography(NativeTextRole::detail))),
      m_save(new NativeButton(copy("ui.savePassword")))
{
    setObjectName(QStringLiteral("passwordPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 12, 16, 0);
    m_cancel->setObjectName(QStringLiteral("password.cancel"));
    m_cancel->setParent(this);
    toolbar->addWidget(m_cancel);
    toolbar->addStretch(1);
    outer->addLayout(toolbar);

    auto* page = new NativeUIPage(16, false, this);
    outer->addWidget(page, 1);

    auto* title = new NativeText(copy(showSignInMethods ? "r3.password" : "ui.password"),
                                 NativeTypography(NativeTextRole::title), this);
    title->setObjectName(QStringLiteral("password.title"));
    page->addSection(title);
    if (showSignInMethods) {
        auto* card = new NativeUICard(this);
        card->addWidget(new NativeSignInMethods(client, card));
        page->addSection(card);
    }

    auto* savedBox = new QWidget(this);
    savedBox->setObjectName(QStringLiteral("password.savedBox"));
    auto* savedColumn = new QVBoxLayout(savedBox);
    savedColumn->setContentsMargins(0, 0, 0, 0);
    m_savedText->setObjectName(QStringLiteral("password.saved"));
    savedColumn->addWidget(m_savedText);
    m_done->setObjectName(QStringLiteral("password.done"));
    m_done->setStyle(PrimaryButtonStyle{});
    savedColumn->addWidget(m_done, 0, Qt::AlignLeft);
    page->addSection(savedBox);

    m_loadingCard->setObjectName(QStringLiteral("password.loadingCard"));
    m_loadingLine->setObjectName(QStringLiteral("password.loadingLine"));
    m_loadingLine->setWraps(true);
    m_loadingCard->addWidget(m_loadingLine);
    page->addSection(m_loadingCard);
    m_retry->setObjectName(QStringLiteral("password.retry"));
    m_retry->setStyle(NativeSecondaryActionStyle{});
    page->addSection(m_retry);

    m_subtitle->setObjectName(QStringLiteral("password.subtitle"));
    m_subtitle->setWraps(true);
    page->addSection(m_subtitle);
    m_form->setObjectName(QStringLiteral("password.form"));
    m_currentField->setObjectName(QStringLiteral("password.current"));
    m_passwordField->setObjectName(QStringLiteral("password.new"));
    m_confirmationField->setObjectName(QStringLiteral("password.confirmation"));
    m_weak->setObjectName(QStringLiteral("password.weak"));
    m_mismatch->setObjectName(QStringLiteral("password.mismatch"));
    m_save->setObjectName(QStringLiteral("password.save"));
    m_save->setStyle(PrimaryButtonStyle{});
    auto* hint = new NativeText(copy("ui.passwordHint"), NativeTypography(NativeTextRole::detail));
    hint->setWraps(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_currentField, m_passwordField, hint, m_confirmationField,
                                                           m_weak, m_mismatch})
        m_form->addWidget(widget);
    m_form->contentLayout()->addWidget(m_save, 0, Qt::AlignLeft);
    page->addSection(m_form);

    connect(m_cancel, &NativeButton::clicked, this, &NativePasswordView::dismissRequested);
    connect(m_done, &NativeButton::clicked, this, &NativePasswordView::dismissRequested);
    connect(m_retry, &NativeButton::clicked, this, &NativePasswordView::load);
    connect(m_save, &NativeButton::clicked, this, &NativePasswordView::save);
    for (NativeLabelledField* field : {m_currentField, m_passwordField, m_confirmationField}) {
        field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(field->lineEdit(), &QLineEdit::textChanged, this, &NativePasswordView::refresh);
    }
    m_weak->setWraps(true);
    m_mismatch->setWraps(true);
    refresh();
}

QString NativePasswordView::current() const
{
    return m_currentField->lineEdit()->text();
}

QString NativePasswordView::password() const
{
    return m_passwordField->lineEdit()->text();
}

QString NativePasswordView::confirmation() const
{
    return m_confirmationField->lineEdit()->text();
}

bool NativePasswordView::canSave() const
{
    if (!m_hasPassword)
        return false;
    if (*m_hasPassword && current().isEmpty())
        return false;
    return password() == confirmation() && NativePasswordRule::accepts(password(), m_email);
}

void NativePasswordView::showEvent(QShowEvent* event)
{
    NativeCanvas::showEvent(event);
    if (!event->spontaneous() && !m_hasPassword)
        startLoad(m_appearance);
}

void NativePasswordView::hideEvent(QHideEvent* event)
{
    NativeCanvas::hideEvent(event);
    if (event->spontaneous())
        return;
    if (m_appearance.isRunning()) {
        m_appearance.cancel();
        m_busy = false;
    }
    // Nothing typed outlives the page.
    for (NativeLabelledField* field : {m_currentField, m_passwordField, m_confirmationField})
        field->lineEdit()->clear();
    refresh();
}

void NativePasswordView::load()
{
    startLoad(m_retryLoad);
}

void NativePasswordView::startLoad(TaskHandle& handle)
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    refresh();
    handle.start(
        [client = m_client](CancellationToken token) {
            return client->requestJSON(QStringLiteral("api/native/v1/account"), QStringLiteral("GET"), std::nullopt, {},
                                       std::move(token));
        },
        [this](JSONValue answer) {
            m_busy = false;
            try {
                m_hasPassword = NativePasswordAuthority::hasPassword(answer);
            } catch (...) {
                m_error = copy("ui.accountLoadFailed");
            }
            refresh();
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            if (!isCancellation(error))
                m_error = copy("ui.accountLoadFailed");
            refresh();
        });
}

void NativePasswordView::save()
{
    if (!canSave() || m_busy)
        return;
    m_busy = true;
    m_error.reset();
    refresh();
    const std::optional<QString> currentPassword = *m_hasPassword ? std::optional<QString>(current()) : std::nullopt;
    m_saving.start(
        [client = m_client, password = password(), currentPassword](CancellationToken token) {
            return client->account().changePassword(password, currentPassword, std::move(token));
        },
        [this] {
            m_busy = false;
            for (NativeLabelledField* field : {m_currentField, m_passwordField, m_confirmationField})
                field->lineEdit()->clear();
            m_saved = true;
            refresh();
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            if (!isCancellation(error)) {
                if (serverStatus(error) == 409) {
                    m_hasPassword = true;
                    m_currentField->lineEdit()->clear();
                    m_error = copy("f1.passwordExists");
                } else {
                    m_error = copy("shell.parity_password_failed");
                }
            }
            refresh();
        });
}

void NativePasswordView::refresh()
{
    const bool form = !m_saved && m_hasPassword.has_value();
    const bool loading = !m_saved && !m_hasPassword;
    m_savedText->parentWidget()->setVisible(m_saved);
    m_loadingCard->setVisible(loading);
    m_loadingLine->setText(m_error.value_or(copy("ui.loading")));
    m_retry->setVisible(loading && m_error.has_value());
    m_subtitle->setVisible(form);
    m_form->setVisible(form);
    if (m_hasPassword)
        m_subtitle->setText(copy(*m_hasPassword ? "ui.passwordChange" : "ui.passwordFirst"));
    m_currentField->setVisible(m_hasPassword.value_or(false));
    m_weak->setVisible(!password().isEmpty() && !NativePasswordRule::accepts(password(), m_email));
    m_mismatch->setVisible(!confirmation().isEmpty() && confirmation() != password());

    delete m_failure;
    m_failure = nullptr;
    if (form && m_error) {
        m_failure =
            new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_form);
        m_failure->setObjectName(QStringLiteral("password.failure"));
        m_failure->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        m_form->contentLayout()->insertWidget(m_form->contentLayout()->indexOf(m_save), m_failure);
    }
    m_save->setText(copy(m_busy ? "ui.saving" : "ui.savePassword"));
    m_save->setEnabled(canSave() && !m_busy);
    m_form->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    emit changed();
}

} // namespace palvine
