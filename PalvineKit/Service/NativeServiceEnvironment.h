#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace palvine {

class PalvineClient;
class NativeMediaResolver;

// What views of a subtree read of the service: the client, its media resolver, the media account
// scope ("<base address>|<user id>") and the web origin.
struct NativeServiceEnvironment {
    PalvineClient* client = nullptr;
    const NativeMediaResolver* media = nullptr;
    QString mediaAccount;
    std::optional<QUrl> webOrigin;

    // Installs the values on `root`'s subtree; the client must outlive the subtree.
    static void install(QWidget* root, PalvineClient& client, const std::optional<QString>& account);
    // The values in force for `widget`: the nearest installed ones, else no client, the shared
    // default resolver, the empty account scope and no origin.
    static NativeServiceEnvironment of(const QWidget* widget);
    // "<base address>|<account>", nothing after the bar when signed out.
    static QString accountScope(const QUrl& baseURL, const std::optional<QString>& account);
    static const NativeMediaResolver& defaultResolver();
};

// The identity of one media load: the address and the account scope it was made under.
struct NativeMediaRequest {
    std::optional<QUrl> url;
    QString account;
    bool operator==(const NativeMediaRequest& other) const { return url == other.url && account == other.account; }
};

size_t qHash(const NativeMediaRequest& request, size_t seed = 0);

} // namespace palvine
