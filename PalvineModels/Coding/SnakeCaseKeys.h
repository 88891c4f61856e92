#pragma once

#include <QString>

namespace palvine::coding {

// Key conversion between the records' camel-case names and the service's snake-case wire keys,
// word for word as the service's other clients convert them: "myURLProperty" <-> "my_url_property"
// going out, "my_url_property" -> "myUrlProperty" coming back (so acronyms do not round-trip),
// digits stay in their word ("seamL1" <-> "seam_l1"), and leading and trailing underscores are kept.
QString toSnakeCase(const QString& key);
QString fromSnakeCase(const QString& key);
// `fromSnakeCase(key) == name`, answered without building the converted key when it can be.
bool fromSnakeCaseEquals(QStringView key, QStringView name);

} // namespace palvine::coding
