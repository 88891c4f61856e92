#include "PalvineModels/Coding/ParsedJSON.h"

#include "PalvineModels/Coding/CodingError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <simdjson.h>

namespace palvine::coding {

static_assert(size_t(ParsedJSON::padding) >= simdjson::SIMDJSON_PADDING);

struct ParsedJSON::Parser {
    simdjson::dom::parser dom;
};

namespace {

[[noreturn]] void invalid(simdjson::error_code code)
{
    throw DecodingError(QStringLiteral("invalid JSON: ") + QString::fromUtf8(simdjson::error_message(code)));
}

quint32 checkedCount(size_t count)
{
    if (count > std::numeric_limits<quint32>::max())
        invalid(simdjson::CAPACITY);
    return quint32(count);
}

void append(std::vector<JSONNode>& nodes, simdjson::dom::element element)
{
    const size_t at = nodes.size();
    nodes.emplace_back();
    JSONNode* node = &nodes.back();
    switch (element.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
        return;
    case simdjson::dom::element_type::BOOL:
        node->kind = JSONNode::Kind::boolean;
        node->flag = element.get_bool().value_unsafe();
        return;
    case simdjson::dom::element_type::INT64:
        node->kind = JSONNode::Kind::integer;
        node->integer = element.get_int64().value_unsafe();
        return;
    case simdjson::dom::element_type::UINT64:
        // Past the signed range: a plain number, as every reader of doubles sees it.
        node->kind = JSONNode::Kind::number;
        node->number = double(element.get_uint64().value_unsafe());
        return;
    case simdjson::dom::element_type::DOUBLE:
        node->kind = JSONNode::Kind::number;
        node->number = element.get_double().value_unsafe();
        return;
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = element.get_string().value_unsafe();
        node->kind = JSONNode::Kind::string;
        node->text = text.data();
        node->count = checkedCount(text.size());
        return;
    }
    case simdjson::dom::element_type::ARRAY: {
        quint32 count = 0;
        // Held by value: the result that get_array() answers ends with its full expression.
        const simdjson::dom::array array = element.get_array().value_unsafe();
        for (simdjson::dom::element child : array) {
            append(nodes, child);
            ++count;
        }
        node = &nodes[at];
        node->kind = JSONNode::Kind::array;
        node->count = count;
        break;
    }
    case simdjson::dom::element_type::OBJECT: {
        quint32 count = 0;
        const simdjson::dom::object object = element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair member : object) {
            JSONNode& key = nodes.emplace_back();
            key.kind = JSONNode::Kind::string;
            key.text = member.key.data();
            key.count = checkedCount(member.key.size());
            append(nodes, member.value);
            ++count;
        }
        node = &nodes[at];
        node->kind = JSONNode::Kind::object;
        node->count = count;
        break;
    }
    }
    node->span = checkedCount(nodes.size() - at);
}

// The text with every integer too long for 64 bits written as a fraction ("...0.0"), which the reader
// takes as a double; nothing else changes, so an invalid text stays invalid.
std::optional<QByteArray> widenedIntegers(QByteArrayView json)
{
    QByteArray widened;
    bool changed = false;
    qsizetype at = 0;
    while (at < json.size()) {
        const char c = json[at];
        if (c == '"') {
            qsizetype end = at + 1;
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            widened.append(json.sliced(at, std::min(end + 1, json.size()) - at));
            at = end + 1;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = at;
            bool integral = true;
            qsizetype digits = 0;
            for (; end < json.size(); ++end) {
                const char d = json[end];
                if (d >= '0' && d <= '9')
                    ++digits;
                else if (d == '.' || d == 'e' || d == 'E' || d == '+')
                    integral = false;
                else if (d != '-')
                    break;
            }
            widened.append(json.sliced(at, end - at));
            if (integral && digits > 19) {
                widened.append(".0");
                changed = true;
            }
            at = end;
            continue;
        }
        widened.append(c);
        ++at;
    }
    if (!changed)
        return std::nullopt;
    return widened;
}

} // namespace

QJsonValue JSONNode::toQt() const
{
    switch (kind) {
    case Kind::null:
        return QJsonValue(QJsonValue::Null);
    case Kind::boolean:
        return flag;
    case Kind::integer:
        return integer;
    case Kind::number:
        return number;
    case Kind::string:
        return toQString();
    case Kind::array: {
        QJsonArray array;
        for (const JSONNode *element = first(), *end = next(); element != end; element = element->next())
            array.append(element->toQt());
        return array;
    }
    case Kind::object: {
        QJsonObject object;
        for (const JSONNode *key = first(), *end = next(); key != end; key = key->next()->next())
            object.insert(key->toQString(), key->next()->toQt());
        return object;
    }
    }
    return QJsonValue(QJsonValue::Null);
}

ParsedJSON::ParsedJSON() : m_parser(std::make_unique<Parser>()) {}

bool ParsedJSON::isUTF8(QByteArrayView bytes)
{
    return simdjson::validate_utf8(bytes.data(), size_t(bytes.size()));
}

ParsedJSON::~ParsedJSON() = default;

const JSONNode& ParsedJSON::parse(QByteArrayView json, bool padded)
{
    m_nodes.clear();
    // An empty view may carry no pointer at all, which the reader copies from: give it a real one.
    static const char nothing[simdjson::SIMDJSON_PADDING] = {};
    if (json.data() == nullptr) {
        json = QByteArrayView(nothing, 0);
        padded = true;
    }
    simdjson::dom::element root;
    auto error =
        m_parser->dom.parse(reinterpret_cast<const uint8_t*>(json.data()), size_t(json.size()), !padded).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // The reader refuses integers past 64 bits, which the standard allows: read them as doubles.
        if (const std::optional<QByteArray> widened = widenedIntegers(json)) {
            m_widened = *widened;
            error =
                m_parser->dom.parse(reinterpret_cast<const uint8_t*>(m_widened.constData()), size_t(m_widened.size()))
                    .get(root);
        }
    }
    if (error)
        invalid(error);
    append(m_nodes, root);
    return m_nodes.front();
}

ParsedJSON::Lease::Lease()
{
    thread_local ParsedJSON shared;
    if (shared.m_busy) {
        owned = std::make_unique<ParsedJSON>();
        parsed = owned.get();
    } else {
        parsed = &shared;
    }
    parsed->m_busy = true;
}

ParsedJSON::Lease::~Lease()
{
    parsed->m_busy = false;
}

} // namespace palvine::coding
