#include "core/recovery_copy.h"

#include "core/errors.h"

#include <charconv>

namespace velmaro {

namespace {

constexpr std::string_view kHeader = "VELMARO Order recovery copy 2\r\n";
constexpr std::string_view kFirstHeader = "VELMARO Order recovery copy 1\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// A typed field cannot hold a line break, but a copy must never shift its items if one did.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    std::string_view line()
    {
        const std::size_t end = rest_.find(kLineEnd);
        if (end == std::string_view::npos)
            throw InOutError(106);
        const std::string_view text = rest_.substr(0, end);
        rest_.remove_prefix(end + kLineEnd.size());
        return text;
    }

    long long number(long long low, long long high)
    {
        const std::string_view text = line();
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
            throw InOutError(106);
        return value;
    }

    // A text that may hold line breaks: its length in bytes, then the bytes.
    std::string_view block()
    {
        const auto size = static_cast<std::size_t>(number(0, kMaxOrderFileBytes));
        if (rest_.size() < size + kLineEnd.size() ||
            rest_.substr(size, kLineEnd.size()) != kLineEnd)
            throw InOutError(106);
        const std::string_view text = rest_.substr(0, size);
        rest_.remove_prefix(size + kLineEnd.size());
        return text;
    }

    int index() { return static_cast<int>(number(-1, kMaxOrderLines)); }
    bool flag() { return number(0, 1) == 1; }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace

std::string FormatRecoveryCopy(const RecoveryCopy& copy)
{
    std::string body;
    for (int value : {IndexOf(copy.package), copy.item, IndexOf(copy.kind),
                      IndexOf(copy.licenceType), copy.language})
        body.append(std::to_string(value)).append(kLineEnd);
    body.append(oneLine(copy.count)).append(kLineEnd);
    body.append(oneLine(copy.licenceNo)).append(kLineEnd);
    for (bool value : {copy.myLicences, copy.mailed, copy.orderTextEndsWithBreak,
                       copy.leftBy == RecoveryCopy::LeftBy::Close})
        body.append(value ? "1" : "0").append(kLineEnd);
    body.append(oneLine(copy.run)).append(kLineEnd);
    // The status goes as its number, so a status this build does not name still comes back.
    body.append(std::to_string(static_cast<int>(copy.paymentCode.status))).append(kLineEnd);
    for (const std::string& text : {copy.paymentCode.payload, copy.paymentCode.text})
        body.append(std::to_string(text.size())).append(kLineEnd).append(text).append(kLineEnd);
    body.append(FormatOrderFile(copy.order));

    std::string bytes(kHeader);
    bytes.append(std::to_string(body.size())).append(kLineEnd);
    bytes.append(body);
    return bytes;
}

RecoveryCopy ParseRecoveryCopy(std::string_view bytes)
{
    const bool first = bytes.substr(0, kFirstHeader.size()) == kFirstHeader;
    if (!first && bytes.substr(0, kHeader.size()) != kHeader)
        throw InOutError(106);
    Reader reader(bytes.substr(kHeader.size()));
    // The length catches a copy cut short or grown, which the order file's own items, read as
    // leniently as order.qzo is, would not.
    if (static_cast<std::size_t>(reader.number(0, kMaxOrderFileBytes * 2)) != reader.rest().size())
        throw InOutError(106);

    RecoveryCopy copy;
    // A position past its list reads as none, as the window would show it.
    copy.package = ChoiceAt<Package>(reader.index());
    copy.item = reader.index();
    copy.kind = ChoiceAt<ItemKind>(reader.index());
    copy.licenceType = ChoiceAt<LicenceType>(reader.index());
    copy.language = reader.index();
    copy.count = reader.line();
    copy.licenceNo = reader.line();
    copy.myLicences = reader.flag();
    copy.mailed = reader.flag();
    copy.orderTextEndsWithBreak = reader.flag();
    if (!first) {
        copy.leftBy =
            reader.flag() ? RecoveryCopy::LeftBy::Close : RecoveryCopy::LeftBy::ProgramEnd;
        copy.run = reader.line();
        copy.paymentCode.status = static_cast<PaymentCode::Status>(reader.number(0, 255));
        copy.paymentCode.payload = reader.block();
        copy.paymentCode.text = reader.block();
    }
    copy.order = ParseOrderFile(reader.rest());
    return copy;
}

std::string FirstItemLine(const std::vector<std::string>& orderLines)
{
    // Every item line, whichever kind of item, ends with its price.
    for (const std::string& line : orderLines)
        if (line.find(" : ") != std::string::npos && line.ends_with(" EUR"))
            return line;
    return {};
}

} // namespace velmaro
