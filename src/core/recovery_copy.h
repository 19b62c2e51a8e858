#pragma once

#include "core/order_choices.h"
#include "core/order_file.h"
#include "core/payment_code.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmaro {

// Everything the order window holds, kept while the customer works so that an order survives a
// crash, a kill or the end of the session: the saved order plus what order.qzo leaves out.
struct RecoveryCopy {
    // Both tables, location, delivery, the texts, the order text and the net sum. Unlike
    // order.qzo, the payment index here is the one shown.
    SavedOrder order;
    // The selection row: its choices, the rows of the item and language lists (-1 for none),
    // and the number of licences and the licence number as typed.
    std::optional<Package> package;
    int item = -1;
    std::optional<ItemKind> kind;
    std::optional<LicenceType> licenceType;
    int language = -1;
    std::string count;
    std::string licenceNo;
    bool myLicences = false;
    bool mailed = false;
    // Whether the order text ends with a line break; the lines alone cannot tell.
    bool orderTextEndsWithBreak = true;
    // The payment code as it stands, so that a restore brings it back.
    PaymentCode paymentCode;

    // How the copy was left: by a process that ended while the window was open, or by a close
    // of the window with the order not yet saved or handed on.
    enum class LeftBy { ProgramEnd, Close };
    LeftBy leftBy = LeftBy::ProgramEnd;
    // Which run wrote the copy; a run that had to move its copy leaves copies of one order in two
    // places, and only the newer counts. Empty for a copy that does not say.
    std::string run;

    bool operator==(const RecoveryCopy&) const = default;
};

// The copy as bytes: a header line naming the kind of file and its format, the length of the
// rest, the extra items, then the order file's own lines. UTF-8, lines ending CR LF; the payment
// code's texts, which may hold line breaks, each go as their length and their bytes.
std::string FormatRecoveryCopy(const RecoveryCopy& copy);

// Throws InOutError(106) for anything FormatRecoveryCopy did not write whole: another kind of
// file, a copy cut short or grown, or an item that is not what it should be. A copy of the first
// format, which had neither the payment code nor how it was left, reads as left by a process
// that ended.
RecoveryCopy ParseRecoveryCopy(std::string_view bytes);

// How an offer names the order: the first item line of the order text, empty when it has none.
std::string FirstItemLine(const std::vector<std::string>& orderLines);

} // namespace velmaro
