#include "core/order_file.h"

#include "core/errors.h"
#include "core/real_number_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace velmaro {
namespace {

constexpr int kInvalidNumericInput = 106;

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number in decimal digits with an optional sign, within 32 bits.
std::optional<int> parseWholeNumber(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char c : token) {
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Reads the file's items front to back; every read moves forward, so a parse is linear in the
// file's size plus the counts it accepts.
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // Whether the item read last was ended by a line break rather than by the end of the file.
    bool lineEnded() const { return lineEnded_; }

    int readCount()
    {
        while (pos_ < text_.size() && isBlankOrControl(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size())
            return 0;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isBlankOrControl(text_[pos_]))
            ++pos_;
        const std::optional<int> value = parseWholeNumber(text_.substr(start, pos_ - start));
        if (!value)
            throw InOutError(kInvalidNumericInput);
        skipRestOfLine();
        return *value;
    }

    // The rest of the line. The writer never puts a line break inside a text, so a lone LF
    // too ends it: a file whose line ends a copy tool converted loads intact.
    std::string readText()
    {
        const std::size_t end = std::min(text_.find_first_of("\r\n", pos_), text_.size());
        std::string text(text_.substr(pos_, end - pos_));
        pos_ = end;
        skipLineEnd();
        return text;
    }

private:
    // Up to and including the line end.
    void skipRestOfLine()
    {
        while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n')
            ++pos_;
        skipLineEnd();
    }

    // CR LF as written, or a lone CR or LF of a file that was edited elsewhere.
    void skipLineEnd()
    {
        lineEnded_ = pos_ < text_.size();
        if (!lineEnded_)
            return;
        if (text_[pos_++] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool lineEnded_ = false;
};

// A row count as the tables take it: below 1 gives 1; a count no window reaches is rejected
// before rows are made for it.
int readRowCount(ItemReader& reader)
{
    const int count = std::max(reader.readCount(), 1);
    if (count > kMaxTableRows)
        throw InOutError(kInvalidNumericInput);
    return count;
}

void appendLine(std::string& file, std::string_view line)
{
    file += line;
    file += "\r\n";
}

void appendTextLine(std::string& file, std::string_view text)
{
    const std::size_t start = file.size();
    file += text;
    for (std::size_t i = file.find_first_of("\r\n", start); i != std::string::npos;
         i = file.find_first_of("\r\n", i + 1))
        file[i] = ' ';
    file += "\r\n";
}

} // namespace

void CheckOrderFileLimits(const SavedOrder& order)
{
    if (order.licenceRowCount > kMaxTableRows)
        throw OrderError("The license table has more than 10,000 rows, which order.qzo cannot "
                         "hold; the order was not saved");
    if (order.addressRowCount > kMaxTableRows)
        throw OrderError("The address table has more than 10,000 rows, which order.qzo cannot "
                         "hold; the order was not saved");
    if (order.orderLines.size() > static_cast<std::size_t>(kMaxOrderLines))
        throw OrderError("The order text has more than 1,000,000 lines, which order.qzo cannot "
                         "hold; the order was not saved");
}

std::string FormatOrderFile(const SavedOrder& order)
{
    CheckOrderFileLimits(order);
    std::string file;
    const std::array<std::string, kLicenceColumns> emptyRow;

    const int rows = std::max(order.licenceRowCount, 1);
    appendLine(file, std::to_string(rows));
    for (int r = 0; r < rows; ++r) {
        const auto index = static_cast<std::size_t>(r);
        const auto& row = index < order.licenceRows.size() ? order.licenceRows[index] : emptyRow;
        for (const std::string& cell : row)
            appendTextLine(file, cell);
    }

    const int addressRows = std::max(order.addressRowCount, 1);
    appendLine(file, std::to_string(addressRows));
    for (int r = 0; r <= addressRows; ++r) {
        const auto index = static_cast<std::size_t>(r);
        appendTextLine(file, index < order.addressCells.size() ? order.addressCells[index] : "");
    }

    appendLine(file, std::to_string(IndexOf(order.location)));
    appendLine(file, std::to_string(IndexOf(order.delivery)));
    appendLine(file, std::to_string(IndexOf(order.payment)));
    for (const std::string& text : order.texts)
        appendTextLine(file, text);

    appendLine(file, std::to_string(order.orderLines.size()));
    for (const std::string& line : order.orderLines)
        appendTextLine(file, line);

    appendLine(file, FormatReal(order.netSum.value_or(Money())));
    // The reader refuses a larger file unread, and the order would not come back.
    if (file.size() > static_cast<std::size_t>(kMaxOrderFileBytes))
        throw OrderError("The order is larger than 128 MiB, which order.qzo cannot hold; the "
                         "order was not saved");
    return file;
}

SavedOrder ParseOrderFile(std::string_view text)
{
    ItemReader reader(text);
    SavedOrder order;

    order.licenceRowCount = readRowCount(reader);
    order.licenceRows.resize(static_cast<std::size_t>(order.licenceRowCount));
    for (auto& row : order.licenceRows)
        for (std::string& cell : row)
            cell = reader.readText();

    order.addressRowCount = readRowCount(reader);
    order.addressCells.resize(static_cast<std::size_t>(order.addressRowCount) + 1);
    for (std::string& cell : order.addressCells)
        cell = reader.readText();

    order.location = ChoiceAt<Location>(reader.readCount());
    order.delivery = ChoiceAt<Delivery>(reader.readCount());
    order.payment = ChoiceAt<Payment>(reader.readCount());
    for (std::string& field : order.texts)
        field = reader.readText();

    const int lineCount = reader.readCount();
    if (lineCount > kMaxOrderLines)
        throw InOutError(kInvalidNumericInput);
    // Lines past the end of the file would all be empty: a short file that claims a million
    // lines must not fill the order text with them, so its text ends where the file does.
    for (int i = 0; i < lineCount && !reader.atEnd(); ++i)
        order.orderLines.push_back(reader.readText());

    // The writer ends the net sum's line like every other; without its line end the file was
    // cut inside it, and what is left may read as another amount (" 5.00" of " 5.00...E-0002").
    // A net sum no order reaches is as damaged as one that is no number.
    const std::string netSumText = reader.readText();
    if (reader.lineEnded())
        order.netSum = ParseReal(netSumText);
    if (order.netSum && (*order.netSum < Money() || *order.netSum > kMaxNetSum))
        order.netSum.reset();
    return order;
}

} // namespace velmaro
