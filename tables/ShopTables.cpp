/*
 * Reads one product's currency and real price out of the Shop table, and passes a row's two sale
 * dates to the shared date window rules.
 */
#include "tables/ShopTables.h"

std::optional<ShopTableExtension::CurrencyInfo> ShopTableExtension::GetCurrencyInfo(const ShopTable& table,
                                                                                    std::int32_t shopId) {
    const ShopTableRow* row = table.Find([&](const ShopTableRow& r) { return r.ShopID == shopId; });
    if (row == nullptr) return std::nullopt;
    // Both values are copied, so the caller holds no pointer into the table.
    return CurrencyInfo{row->CurrencyType, row->Price_Real};
}

bool ShopTableExtension::IsInSaleWindow(const ShopTableRow& row, const rk::tables::DateTime& now) {
    return rk::tables::DateWindow::Contains(row.StartDate, row.EndDate, now);
}

bool ShopTableExtension::IsOnSale(const ShopTableRow& row, const rk::tables::DateTime& now) {
    return rk::tables::DateWindow::ContainsOrOpen(row.StartDate, row.EndDate, now);
}
