#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace palvine::coding {

// One value of a parsed JSON text, laid out with its subtree right after it: an array's elements and
// an object's key/value pairs follow in text order, and `next()` skips the whole value. Strings are
// unescaped UTF-8 views into the parse that made them.
struct JSONNode {
    enum class Kind : quint8 { null, boolean, integer, number, string, array, object };

    Kind kind = Kind::null;
    bool flag = false; // a boolean's value
    quint32 count = 0; // a string's bytes, an array's elements, an object's members
    quint32 span = 1;  // nodes in this value's subtree, itself included
    union {
        qint64 integer; // a number written without fraction or exponent that fits 64 bits
        double number;  // every other number
        const char* text;
    };

    JSONNode() : integer(0) {}

    std::string_view string() const { return {text, count}; }
    QString toQString() const { return QString::fromUtf8(text, qsizetype(count)); }
    double toDouble() const { return kind == Kind::integer ? double(integer) : number; }
    bool isNumber() const { return kind == Kind::integer || kind == Kind::number; }
    const JSONNode* first() const { return this + 1; }
    const JSONNode* next() const { return this + span; }

    // The value as a Qt tree (for JSONValue members and the value decoder).
    QJsonValue toQt() const;
};

// A strict RFC 8259 parse of one JSON text (any top-level value), read through simdjson. Reusable: a
// new parse keeps the buffers of the last and invalidates its nodes.
class ParsedJSON {
public:
    ParsedJSON();
    ~ParsedJSON();
    ParsedJSON(const ParsedJSON&) = delete;
    ParsedJSON& operator=(const ParsedJSON&) = delete;

    // Bytes past a text's end that the reader may read when the caller says they are there.
    static constexpr qsizetype padding = 64;

    // Throws DecodingError("invalid JSON: ...") for anything that is not exactly one JSON value.
    // `padded` says the bytes may be read up to `padding` bytes past their end (spare capacity).
    const JSONNode& parse(QByteArrayView json, bool padded = false);

    // True when `bytes` are valid UTF-8 (checked many bytes at a time).
    static bool isUTF8(QByteArrayView bytes);

    // Runs `read` over a parse of `json` made by this thread's reusable parser (a fresh one when it is
    // busy, as in a nested decode).
    template <typename Read> static auto with(QByteArrayView json, Read&& read)
    {
        Lease lease;
        return read(lease.parsed->parse(json));
    }

private:
    struct Lease {
        Lease();
        ~Lease();
        ParsedJSON* parsed;
        std::unique_ptr<ParsedJSON> owned;
    };
    struct Parser;

    std::unique_ptr<Parser> m_parser;
    std::vector<JSONNode> m_nodes;
    QByteArray m_widened;
    bool m_busy = false;
};

} // namespace palvine::coding
