/*
 * Selects rows from loaded pass tables by plain scans and returns pointers to the rows, not
 * copies, so the results must not outlive the table.
 */
#include "tables/MissionTables.h"

const PassRewardTableRow* PassRewardTableExtension::LastOrdinaryStep(const Steps& season) {
    const PassRewardTableRow* last = nullptr;
    for (const PassRewardTableRow* row : season)
        if (!row->LastStep && (last == nullptr || row->Step > last->Step)) last = row;
    return last;
}

const PassRewardTableRow* PassRewardTableExtension::RepeatStep(const Steps& season) {
    for (const PassRewardTableRow* row : season)
        if (row->LastStep) return row;
    return nullptr;
}

std::vector<const PassInformationTableRow*> PassInformationTableExtension::Preview(const PassInformationTable& table,
                                                                                   std::int32_t group) {
    std::vector<const PassInformationTableRow*> rows;
    for (const PassInformationTableRow& row : table)
        if (row.Group == group) rows.push_back(&row);
    std::vector<const PassInformationTableRow*> preview;
    // Four rows with Index 2, 1, 2, 5 give two entries: the second row, then the first. The later
    // 2 loses to the break, and 5 lies past the last position tried, 4.
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        for (const PassInformationTableRow* row : rows) {
            if (row->Index == static_cast<std::int64_t>(i)) {
                preview.push_back(row);
                break;
            }
        }
    }
    return preview;
}
