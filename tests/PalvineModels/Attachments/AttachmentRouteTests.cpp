#include "PalvineModels/Attachments/AttachmentRoute.h"
#include "PalvineModels/Attachments/NativeAttachmentSource.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Core/TaviDecoder.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

bool refused(const QString& petID, const QString& kind, const QString& id)
{
    try {
        AttachmentRoute::path(petID, kind, id, false);
        return false;
    } catch (const PalvineError& error) {
        return error.kind() == PalvineError::Kind::invalidResponse;
    }
}

TEST(AttachmentRoute, BuildsThePathFromAcceptedPieces)
{
    EXPECT_EQ(AttachmentRoute::path("pet-1", "photo", "p 9", true),
              "api/native/v1/companions/pet-1/attachments/photo/p 9/media");
    EXPECT_EQ(AttachmentRoute::path("...", "song", "é", false), "api/native/v1/companions/.../attachments/song/é");
    EXPECT_TRUE(AttachmentRoute::path("pet", "memory", QString(200, u'a'), false).endsWith("/" + QString(200, u'a')));
    // Two code points that make one character count once.
    EXPECT_NO_THROW(AttachmentRoute::path("pet", "memory", QString(199, u'a') + QString::fromUtf8("e\u0301"), false));
}

TEST(AttachmentRoute, RefusesKindsAndPiecesThatChangeThePath)
{
    EXPECT_TRUE(refused("pet", "Photo", "x"));
    EXPECT_TRUE(refused("pet", "video", "x"));
    EXPECT_TRUE(refused("..", "photo", "x"));
    EXPECT_TRUE(refused(".", "photo", "x"));
    EXPECT_TRUE(refused("", "photo", "x"));
    EXPECT_TRUE(refused("pet", "photo", QString(201, u'a')));
    for (const char* bad : {"a/b", "a\\b", "a?b", "a#b", "a%2F", "a\nb", "a\tb", "a\u200Bb", "a\u202Eb"})
        EXPECT_TRUE(refused("pet", "photo", QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(refused("pet", "photo", QString(QChar(0xD800)))); // a lone surrogate
}

TEST(NativeAttachmentSource, DecodesTheWireAnswer)
{
    const auto source = coding::decode<NativeAttachmentSource>(
        QByteArray(R"({"kind": "song", "id": "s1", "text": "Our song", "created_at": "2024-05-01T08:30:15Z",
                       "duration_ms": 182000, "has_media": true})"),
        taviDecoder());
    EXPECT_EQ(source.kind, "song");
    EXPECT_FALSE(source.title);
    EXPECT_EQ(source.createdAt, QString("2024-05-01T08:30:15Z"));
    EXPECT_EQ(source.durationMs, 182000);
    EXPECT_TRUE(source.hasMedia);

    const auto minimal = coding::decode<NativeAttachmentSource>(
        QByteArray(R"({"kind": "memory", "id": "m", "text": "t", "has_media": false, "title": null})"), taviDecoder());
    EXPECT_FALSE(minimal.title || minimal.createdAt || minimal.durationMs);
    EXPECT_THROW(coding::decode<NativeAttachmentSource>(QByteArray(R"({"kind": "memory", "id": "m", "text": "t"})"),
                                                        taviDecoder()),
                 DecodingError);
}

} // namespace

} // namespace palvine
