/*
 * Fills the dialog's controls from the extras and, on OK, reads them back into the same extras.
 * Both directions pair box n with CountryListOrder()[n] and list entry i with
 * kLowestImportanceChoice + i stars, so OnInitDialog and OnOK must change together. The all and
 * none buttons alter only the boxes.
 */
#include "calendar/release_filter_dlg_win.h"

#include "calendar/country_names.h"
#include "common/wide_win.h"
#include "res/resource.h"

namespace {

// The boxes are laid out in the resource in list order: box n shows CountryListOrder()[n].
int CountryBox(size_t position) {
    // The country boxes need consecutive ids in the resource, one for each entry of the list.
    return IDC_FILTER_COUNTRY_FIRST + static_cast<int>(position);
}

}  // namespace

CReleaseFilterDlg::CReleaseFilterDlg(ExtraSettings& extras, int32_t highestImportance)
    : ui::Dialog(IDD_RELEASE_FILTER), extras_(extras), highestImportance_(highestImportance) {}

bool CReleaseFilterDlg::OnInitDialog() {
    const FilterChoice current = CurrentFilterChoice(extras_);
    const auto& order = CountryListOrder();
    for (size_t position = 0; position < order.size(); ++position) {
        SetItemText(CountryBox(position), CountryName(order[position]));
        SetChecked(CountryBox(position), current.shown[order[position]]);
    }
    HWND importance = Item(IDC_FILTER_IMPORTANCE);
    for (int32_t stars = kLowestImportanceChoice; stars <= highestImportance_; ++stars) {
        SendMessageW(importance, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(ImportanceChoiceLabel(stars)).c_str()));
    }
    // The selection counts from 0: with 1 as the lowest choice, a minimum of 3 stars selects entry
    // 2. A minimum above highestImportance_ has no entry, and the list is then left with nothing
    // selected.
    SendMessageW(importance, CB_SETCURSEL, current.minimumImportance - kLowestImportanceChoice, 0);
    return true;
}

bool CReleaseFilterDlg::OnCommand(int id, int notifyCode) {
    switch (id) {
        case IDC_FILTER_ALL:
            TickEveryCountry(true);
            return true;
        case IDC_FILTER_NONE:
            TickEveryCountry(false);
            return true;
        default:
            return ui::Dialog::OnCommand(id, notifyCode);
    }
}

void CReleaseFilterDlg::TickEveryCountry(bool ticked) const {
    for (size_t position = 0; position < CountryListOrder().size(); ++position) {
        SetChecked(CountryBox(position), ticked);
    }
}

void CReleaseFilterDlg::OnOK() {
    FilterChoice choice;
    const auto& order = CountryListOrder();
    for (size_t position = 0; position < order.size(); ++position) {
        choice.shown[order[position]] = IsChecked(CountryBox(position));
    }
    const LRESULT selected = SendMessageW(Item(IDC_FILTER_IMPORTANCE), CB_GETCURSEL, 0, 0);
    // CB_ERR means nothing is selected; the minimum already in the extras is kept, so OK does not
    // alter it.
    choice.minimumImportance = selected == CB_ERR
                                   ? extras_.minimumImportance
                                   : kLowestImportanceChoice + static_cast<int32_t>(selected);
    ApplyFilterChoice(choice, extras_);
    ui::Dialog::OnOK();
}
