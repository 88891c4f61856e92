#pragma once

#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <exception>
#include <optional>

namespace palvine::test {

// QCoro's waitFor never returns when the task throws: the failure is carried out by hand.
template <typename T> QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr* failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
        co_return std::nullopt;
    }
}

template <typename T> T finish(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(catching(std::move(task), &failure));
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void finish(QCoro::Task<void> task)
{
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    finish(wrapped(std::move(task)));
}

// The failure a task ends with, or none.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    try {
        finish(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A folder of scripts written by the test.
class ScriptFolder {
public:
    QString path() const { return m_dir.path(); }
    void write(const QString& name, const QByteArray& source) const
    {
        QFile file(QDir(m_dir.path()).filePath(name + QStringLiteral(".js")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source) != source.size())
            throw std::runtime_error("cannot write the test script");
    }

private:
    QTemporaryDir m_dir;
};

inline JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

} // namespace palvine::test
