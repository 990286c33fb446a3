// A small reader of HTML form pages: tag contents that respect quotes and end markers, entity
// decoding, and the values of inputs, text areas and lists. It works on the page text alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace crashreport {

// The end markers of the tag kinds (compared without regard to case).
extern const std::vector<std::string> kInputEnd, kTextAreaEnd, kOptionEnd, kSelectEnd, kAttributeEnd;

// The text after `start` (searched without regard to case from `position`) up to the first end
// marker met outside quotes or outside a tag; trimmed, without spaces around "=", entities
// decoded. `position` moves to where the scan stopped; not found: empty, position unchanged.
std::string TagContent(const std::string& page, const std::string& start,
                       const std::vector<std::string>& endMarkers, std::size_t& position);
// The 66 named entities in their order (Windows-1252 characters), then "&#n;".
std::string DecodeEntities(const std::string& text);
// Without one leading and one trailing double or single quote.
std::string Unquote(const std::string& text);

// The first input of that name with a non-empty value ("value=" read after "name=").
bool InputValue(const std::string& page, const std::string& name, std::string& value);
// The text after the first ">" of the first text area of that name.
bool TextAreaContent(const std::string& page, const std::string& name, std::string& text);
// The value of the option whose visible text is `title` in the first select of that name
// (empty when none matches); false when there is no such select.
bool SelectByTitle(const std::string& page, const std::string& name, const std::string& title,
                   std::string& value);
// The value of the selected option of the first select of that name (empty when none is).
bool SelectDefault(const std::string& page, const std::string& name, std::string& value);
// Lower-cased characters after the `occurrence`-th `marker` up to a space, quote, "&", "<", ">"
// or backslash; empty when the marker is not found that often.
std::string TextAfterMarker(const std::string& page, const std::string& marker, int occurrence = 1);

// The summary counter after " - " (up to "]") raised by one. False when it has reached 9999;
// a value without a counter comes back unchanged.
bool RaiseBugCount(const std::string& value, std::string& raised);

} // namespace crashreport
