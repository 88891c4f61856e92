#include "PalvineModels/Coding/StrictBase64.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace palvine {

// Lengths around the sixteen-character blocks, so that every way a text ends after them is read.
TEST(StrictBase64, DecodesEveryLengthExactly)
{
    QRandomGenerator generator(11);
    for (int length = 0; length <= 80; ++length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        EXPECT_EQ(decodeStrictBase64(bytes.toBase64()), bytes) << length;
    }
}

TEST(StrictBase64, RefusesAnyCharacterOutsideTheAlphabetWherever)
{
    // 100 characters of "+" and "/" runs: long enough to pass through every block width and the tail.
    const QByteArray valid = QByteArray(75, '\xfb').toBase64();
    ASSERT_TRUE(decodeStrictBase64(valid));
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every byte outside the alphabet, since the vector paths classify characters by table lookups.
    for (int value = 0; value < 256; ++value) {
        const char bad = char(value);
        if (alphabet.contains(bad))
            continue;
        // Padding is only refused before the end.
        for (qsizetype at = 0; at < (bad == '=' ? valid.size() - 1 : valid.size()); ++at) {
            QByteArray text = valid;
            text[at] = bad;
            EXPECT_FALSE(decodeStrictBase64(text)) << int(bad) << " at " << at;
        }
    }
    for (const char* refused : {"QQ", "QQ=", "QQ==QQ==", "Q===", "QQ==\n", "QUJD\n"})
        EXPECT_FALSE(decodeStrictBase64(QByteArray(refused))) << refused;
}

} // namespace palvine
