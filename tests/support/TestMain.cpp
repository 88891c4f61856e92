#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs offscreen with a real application object, so widgets and event loops work.
// Each test process keeps its settings, data and caches in folders of its own: test programs run side
// by side, and two processes sharing one settings file would overwrite each other's values.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir folders;
    const std::pair<const char*, const char*> variables[] = {{"XDG_CONFIG_HOME", "/config"},
                                                             {"XDG_DATA_HOME", "/data"},
                                                             {"XDG_CACHE_HOME", "/cache"},
                                                             {"XDG_STATE_HOME", "/state"}};
    for (const auto& [name, folder] : variables)
        if (folders.isValid() && qEnvironmentVariableIsEmpty(name))
            qputenv(name, (folders.path() + QString::fromLatin1(folder)).toUtf8());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
