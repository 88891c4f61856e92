#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace palvine::test {

// Points HOME and the XDG base directories at a fresh temporary folder for one test, so that no test
// touches the real home; the previous values come back when the test ends.
class TemporaryHome : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace palvine::test
