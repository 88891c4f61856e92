#include "PalvineModels/Passwords/NativePasswordRule.h"

#include <gtest/gtest.h>

using namespace palvine;

TEST(NativePasswordRule, CommonListIsLoaded)
{
    const auto& list = NativePasswordRule::commonPasswords();
    EXPECT_GE(list.size(), 300);
    for (const QString& entry : list) {
        EXPECT_EQ(entry, entry.toLower());
        EXPECT_GE(entry.size(), 8) << entry.toStdString();
    }
    EXPECT_TRUE(list.contains("password"));
    EXPECT_TRUE(list.contains("palvine123"));
}

TEST(NativePasswordRule, JudgesPasswords)
{
    struct Case {
        QString password;
        QString email;
        bool accepted;
    };
    const Case cases[] = {
        {"Tr0ub4d!", "", true},
        {"Tr0ub4d", "", false}, // seven characters
        {QString(128, u'a').replace(0, 4, "wxyz"), "", true},
        {QString(129, u'a').replace(0, 4, "wxyz"), "", false},
        {"abababcc", "", false}, // three different characters
        {"AaBbAaBb", "", false}, // two once lower-cased
        {"abcdefgh", "", false}, // straight run up
        {"hgfedcba", "", false}, // straight run down
        {"12345679", "", true},  // the run breaks at the last step
        {"ABCDEFGH", "", false}, // run tested after lower-casing
        {"98765432", "", false},
        {"PassWord1", "", false}, // common list, any case
        {"Sunshine", "", false},
        {"xyJohNzq9", "john@example.com", false}, // local part of four letters inside
        {"xyjozq9!k", "jo@example.com", true},    // a two-letter local part is not tested
        {"ann-lee-xyz", "ann-lee-xyz", false},    // no "@": the whole address
        {"q-maria-77", "@maria@x.org", false},    // leading "@": the next piece
        {"q-maria-77", "", true},
        {"q-maria-77", "@@@", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativePasswordRule::accepts(c.password, c.email), c.accepted) << c.password.toStdString();
}
