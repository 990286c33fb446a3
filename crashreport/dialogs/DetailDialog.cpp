#include "dialogs/DetailDialog.h"

#include "dialogs/QzListView.h"
#include "base/Qzcore.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/QzdialogResources.h"
#include "dialogs/DrawnLink.h"
#include "dialogs/DialogFonts.h"
#include "dialogs/IdeLink.h"
#include "system/Qzlang.h"
#include "report/Qzlogitem.h"
#include "system/PrivateProfile.h"
#include "dialogs/RichText.h"
#include "dialogs/RichEditText.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace crashreport {

namespace {

constexpr char kSection[] = "Coordinates";
constexpr const char* kPageTemplates[] = {"QZL_TAB_GENERAL",       "QZL_TAB_CALLSTACK", "QZL_TAB_MODULESLIST",
                                          "QZL_TAB_PROCESSESLIST", "QZL_TAB_ASSEMBLER", "QZL_TAB_CPU"};
constexpr TMessageType kPageHeaders[] = {mtDialog_GeneralHeader, mtDialog_CallStackHeader,
                                         mtDialog_ModulesHeader, mtDialog_ProcessesHeader,
                                         mtDialog_AsmHeader,     mtDialog_CPUHeader};

void SetControlFont(HWND window, int id, HFONT font)
{
    SendDlgItemMessageA(window, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Show(HWND window, int id, bool shown)
{
    ShowWindow(GetDlgItem(window, id), shown ? SW_SHOWNA : SW_HIDE);
}

void Move(HWND window, int id, int x, int y, int width, int height)
{
    MoveWindow(GetDlgItem(window, id), x, y, width, height, FALSE);
}

int TextWidth(HDC dc, HFONT font, const std::string& text)
{
    SelectedObject selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

TQzRichTextStyle UserRichTextStyle()
{
    TQzRichTextStyle style;
    char codePage[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage) > 0)
        style.codePage = std::atoi(codePage);
    if (style.codePage <= 0)
        style.codePage = static_cast<int>(GetACP());
    style.language = GetUserDefaultLangID();
    style.charSet = UserCharSet();
    const TQzFontFaces faces = DialogFontFaces(static_cast<std::uint8_t>(style.charSet));
    style.face = faces.fixed;
    style.points = faces.points;
    return style;
}

class TDetailedDialog;

// One page inside the tab control; only one exists at a time.
class TDetailPage {
public:
    TDetailPage(TDetailedDialog& owner, int page) : owner_(owner), page_(page) {}
    ~TDetailPage()
    {
        if (window_)
            DestroyWindow(window_);
    }
    bool Create(HWND tabs);
    void Fit(HWND tabs);
    HWND Window() const { return window_; }
    HWND List() const { return list_ ? list_->Handle() : nullptr; }

    static INT_PTR CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialize();
    void FillRichText();
    void FillList();
    void SaveColumns();
    void Notify(const NMHDR& header);

    TDetailedDialog& owner_;
    int page_;
    HWND window_ = nullptr;
    std::unique_ptr<TQzListView> list_;
};

class TDetailedDialog {
public:
    TDetailedDialog(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events)
        : report_(report), options_(*report.options), session_(session), events_(events)
    {
        if (report.details)
            details_ = *report.details;
    }

    template <class Dialog>
    friend INT_PTR CALLBACK crashreport::DialogObjectProc(HWND dialog, UINT message, WPARAM wParam,
                                                          LPARAM lParam);

    const std::string& Text(TMessageType type) const { return options_.GetCustomizedTexts(type); }
    bool OwnLook() const { return options_.ExceptionDialogOptions.Has(edoUseQuenzelLogLookAndFeel); }
    const TQzDetailedReport& Details() const { return details_; }
    const TQzDialogFonts& Fonts() const { return *fonts_; }
    HBRUSH Background() const { return background_.Get(); }
    void InputSeen() { frame_.Timers().InputSeen(); }

    int ReadInteger(const char* key, int defaultValue)
    {
        return ini_.Access().ReadInteger(details_.iniFile, kSection, key, defaultValue);
    }
    void WriteInteger(const char* key, int value)
    {
        ini_.Access().WriteInteger(details_.iniFile, kSection, key, value);
    }

private:
    // A throw ended the dialog: no further dialog.
    void Abandon() { session_.nextDialog = ndNone; }

    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const TQzDialogFrame::TLook look{Text(mtDialog_Caption), OwnLook(), fonts_.get()};
        if (const auto answer =
                frame_.Handle(dialog, message, wParam, look, session_.painted, [this] { Close(false); }))
            return *answer;
        switch (message) {
        case WM_INITDIALOG:
            dialog_ = dialog;
            Initialize();
            return FALSE; // the focus is set
        case WM_PAINT:
            Paint();
            return TRUE;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            if (!OwnLook())
                return FALSE;
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            return reinterpret_cast<INT_PTR>(background_.Get());
        case WM_SIZE:
            if (fonts_)
                Resize();
            return TRUE;
        case WM_MOVE:
            if (expanded_ && !IsZoomed(dialog) && !IsIconic(dialog)) {
                RECT r{};
                GetWindowRect(dialog, &r);
                geometry_.left = r.left;
                geometry_.top = r.top;
            }
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == QZL_TABS && header->code == TCN_SELCHANGE)
                ShowPage(PageOfTab(TabCtrl_GetCurSel(header->hwndFrom), modulesShown_));
            return TRUE;
        }
        case WM_COMMAND:
            Command(LOWORD(wParam));
            return TRUE;
        case WM_MOUSEMOVE:
            if (link_.MouseMove(lParam))
                InvalidateRect(dialog, &link_.Area(), FALSE);
            return TRUE;
        case WM_SETCURSOR:
            return link_.SetCursor(dialog, wParam) ? TRUE : FALSE;
        case WM_LBUTTONUP:
            if (link_.Hot()) {
                SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                ShellExecuteA(dialog, "open", options_.SupportURL.c_str(), nullptr, nullptr,
                              SW_SHOWMAXIMIZED);
            }
            return TRUE;
        case WM_DESTROY:
            Destroy();
            return FALSE;
        default:
            return FALSE;
        }
    }

    void Initialize()
    {
        const TExceptionDialogOptions dialogOptions = options_.ExceptionDialogOptions;
        const bool topMost = dialogOptions.Has(edoShowInTopMostMode);
        captionHeight_ = SetupCaption(dialog_, OwnLook(), false, topMost, false);
        sendOption_ = SendOptionShown(options_, report_.duplicate);
        screenshotOption_ = options_.CommonSendOptions.Has(sndSendScreenshot) && sendOption_ &&
                            dialogOptions.Has(edoShowAttachScreenshotOption);
        copyOption_ = dialogOptions.Has(edoShowCopyToClipOption);
        supportLink_ = !Trim(options_.SupportURL).empty();
        bottom_ = BottomHeight(sendOption_, screenshotOption_, copyOption_, supportLink_);
        expanded_ = session_.forcedDetailed || dialogOptions.Has(edoShowInDetailedMode);
        SetForegroundWindow(dialog_);

        bitmap_.Reset(LoadBitmapA(DialogResourceModule(), "QZL_ERROR"));
        background_.Reset(OwnLook() ? CreateSolidBrush(RGB(212, 208, 200))
                                    : CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
        white_.Reset(CreateSolidBrush(RGB(255, 255, 255)));
        fonts_ = std::make_unique<TQzDialogFonts>(dialog_);

        SetDlgItemTextA(dialog_, QZL_OK, Text(mtDialog_OKButtonCaption).c_str());
        SetDlgItemTextA(dialog_, QZL_TERMINATE,
                        Text(options_.TerminateBtnOperation == tbTerminate ? mtDialog_TerminateButtonCaption
                                                                           : mtDialog_RestartButtonCaption)
                            .c_str());
        SetDlgItemTextA(dialog_, QZL_CUSTOM, Text(mtDialog_CustomButtonCaption).c_str());
        SetWindowTextA(dialog_, Text(mtDialog_Caption).c_str());
        for (int id : {QZL_LABEL, QZL_OK, QZL_TERMINATE, QZL_DETAILS, QZL_CUSTOM, QZL_SEND, QZL_SCREENSHOT,
                       QZL_COPY, QZL_TABS})
            SetControlFont(dialog_, id, fonts_->Message());

        CheckDlgButton(dialog_, QZL_SEND,
                       session_.userSend && dialogOptions.Has(edoSendErrorReportChecked) ? BST_CHECKED
                                                                                         : BST_UNCHECKED);
        CheckDlgButton(dialog_, QZL_SCREENSHOT,
                       session_.userScreenshot && dialogOptions.Has(edoAttachScreenshotChecked)
                           ? BST_CHECKED
                           : BST_UNCHECKED);
        EnableWindow(GetDlgItem(dialog_, QZL_SCREENSHOT),
                     IsDlgButtonChecked(dialog_, QZL_SEND) == BST_CHECKED);
        CheckDlgButton(dialog_, QZL_COPY, BST_UNCHECKED);

        HWND tabs = GetDlgItem(dialog_, QZL_TABS);
        modulesShown_ = options_.LogOptions.Has(loSaveModulesAndProcessesSections);
        assemblerShown_ = options_.LogOptions.Has(loSaveAssemblerAndCPUSections);
        std::vector<TMessageType> captions = {mtDialog_GeneralCaption, mtDialog_CallStackCaption};
        if (modulesShown_)
            captions.insert(captions.end(), {mtDialog_ModulesCaption, mtDialog_ProcessesCaption});
        if (assemblerShown_)
            captions.insert(captions.end(), {mtDialog_AsmCaption, mtDialog_CPUCaption});
        for (std::size_t i = 0; i < captions.size(); ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(Text(captions[i]).c_str());
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        const int first = FirstPage(options_.ForegroundTab, modulesShown_, assemblerShown_);
        ShowPage(first);
        TabCtrl_SetCurSel(tabs, TabOfPage(first));
        SetFocus(GetDlgItem(dialog_, QZL_OK));

        Layout();
        frame_.Timers().Start(dialog_, options_.AutoCloseDialogSecs, topMost);
    }

    int TabOfPage(int page) const { return !modulesShown_ && page >= dpAssembler ? page - 2 : page; }

    void ShowPage(int page)
    {
        page_.reset();
        HWND tabs = GetDlgItem(dialog_, QZL_TABS);
        auto created = std::make_unique<TDetailPage>(*this, page);
        if (created->Create(tabs)) {
            page_ = std::move(created);
            page_->Fit(tabs);
            ShowWindow(page_->Window(), SW_SHOWNA);
        }
    }

    void SetStyle()
    {
        LONG_PTR style = GetWindowLongPtrA(dialog_, GWL_STYLE);
        const LONG_PTR sizing = WS_THICKFRAME | WS_MAXIMIZEBOX | (OwnLook() ? 0 : WS_SYSMENU);
        style = expanded_ ? style | sizing : style & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        SetWindowLongPtrA(dialog_, GWL_STYLE, style);
        if (!OwnLook()) {
            for (int id :
                 {QZL_OK, QZL_TERMINATE, QZL_DETAILS, QZL_CUSTOM, QZL_SEND, QZL_SCREENSHOT, QZL_COPY}) {
                HWND control = GetDlgItem(dialog_, id);
                SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) & ~BS_FLAT);
            }
        }
        SetWindowPos(dialog_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    // The collapsed or expanded form, then the resize layout through the size message.
    void Layout()
    {
        SetStyle();
        const TQzWorkArea area{session_.workArea.left, session_.workArea.top, session_.workArea.right,
                               session_.workArea.bottom};
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(dialog_, &placement);
        if (expanded_) {
            SetDlgItemTextA(dialog_, QZL_DETAILS, ("<< " + Text(mtDialog_DetailsButtonCaption)).c_str());
            SetDlgItemTextA(dialog_, QZL_LABEL, Text(mtDialog_ErrorMsgCaption).c_str());
            geometry_ = ExpandedGeometry(
                [this](const char* key, int value) { return ReadInteger(key, value); }, area, bottom_);
            placement.rcNormalPosition = {geometry_.left, geometry_.top, geometry_.left + geometry_.width,
                                          geometry_.top + geometry_.height + bottom_};
            placement.showCmd = geometry_.state == 3   ? SW_SHOWMAXIMIZED
                                : geometry_.state == 6 ? SW_SHOWMINIMIZED
                                                       : SW_SHOWNORMAL;
            Show(dialog_, QZL_TABS, true);
        } else {
            SetDlgItemTextA(dialog_, QZL_DETAILS, (Text(mtDialog_DetailsButtonCaption) + " >>").c_str());
            const std::string& message = report_.ShownMessage();
            SetDlgItemTextA(dialog_, QZL_LABEL, message.c_str());
            WindowDc dc(dialog_);
            std::vector<int> widths;
            std::vector<std::string> lines = SplitLines(message);
            lines.push_back(Text(mtDialog_SendMessage) + "    " + Text(mtDialog_CopyMessage));
            SIZE one{};
            if (dc) {
                SelectedObject font(dc.Get(), fonts_->Message());
                GetTextExtentPoint32A(dc.Get(), "O", 1, &one);
                for (const std::string& line : lines)
                    widths.push_back(TextWidth(dc.Get(), fonts_->Message(), line.empty() ? " " : line));
            }
            const int frameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
            const int frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);
            const TQzCollapsedText text = CollapsedText(widths, one.cy, frameWidth);
            const int f = 2 * frameWidth + 58;
            const int width = std::max(text.width + f, 340);
            Move(dialog_, QZL_LABEL, 48, 8, width - f, text.height);
            const int height = std::max(text.height - 39, 0) + 2 * frameHeight + captionHeight_ + 86;
            const int left = area.left + (area.right - area.left - width) / 2;
            const int top = area.top + (area.bottom - area.top - height - bottom_) / 2;
            placement.rcNormalPosition = {left, top, left + width, top + height + bottom_};
            placement.showCmd = SW_SHOWNORMAL;
            Show(dialog_, QZL_TABS, false);
        }
        SetWindowPlacement(dialog_, &placement);
        Resize();
    }

    void Resize()
    {
        RECT client{};
        GetClientRect(dialog_, &client);
        const int cw = client.right, ch = client.bottom, b = bottom_;
        MoveWindow(GetDlgItem(dialog_, QZL_TABS), 4, 52, cw - 8, ch - 90 - b, TRUE);
        RegionHandle outside(CreateRectRgn(0, 0, cw, ch));
        RegionHandle pageArea(CreateRectRgn(6, 80, cw - 10, ch - 52 - b));
        CombineRgn(outside.Get(), outside.Get(), pageArea.Get(), RGN_DIFF);
        InvalidateRgn(dialog_, outside.Get(), TRUE);
        if (expanded_)
            Move(dialog_, QZL_LABEL, 48, 8, 410 + cw - 466, 42);

        WindowDc dc(dialog_);
        int m = 75;
        for (TMessageType caption :
             {mtDialog_OKButtonCaption, mtDialog_TerminateButtonCaption, mtDialog_RestartButtonCaption,
              mtDialog_DetailsButtonCaption, mtDialog_CustomButtonCaption})
            if (dc)
                m = std::max(m, TextWidth(dc.Get(), fonts_->Message(), Text(caption) + "O"));
        const int y = ch - b - 32;
        const bool terminate = TerminateChoiceShown(options_, report_.reportsInRun);
        const bool custom = options_.ExceptionDialogOptions.Has(edoShowCustomButton);
        const bool details =
            options_.ExceptionDialogOptions.Has(edoShowDetailsButton) && !session_.forcedDetailed;
        Move(dialog_, QZL_TERMINATE, 5, y, m, 25);
        Show(dialog_, QZL_TERMINATE, terminate);
        const int customX = terminate ? m + 13 : 5;
        Move(dialog_, QZL_CUSTOM, customX, y, m, 25);
        Show(dialog_, QZL_CUSTOM, custom);
        int okX = (cw - m) / 2;
        if (custom && okX < customX + m + 8)
            okX = customX + m + 8;
        Move(dialog_, QZL_OK, okX, y, m, 25);
        Move(dialog_, QZL_DETAILS, cw - m - 5, y, m, 25);
        Show(dialog_, QZL_DETAILS, details);
        Show(dialog_, QZL_LINE, false);

        const int h = (cw - 8) / 2;
        Move(dialog_, QZL_SEND, 4, y + 34, h, 16);
        Move(dialog_, QZL_COPY, cw - h - 4, y + 34, h, 16);
        Move(dialog_, QZL_SCREENSHOT, 23, y + 50, cw / 2, 16);
        SetDlgItemTextA(dialog_, QZL_SEND, Text(mtDialog_SendMessage).c_str());
        SetDlgItemTextA(dialog_, QZL_COPY, Text(mtDialog_CopyMessage).c_str());
        SetDlgItemTextA(dialog_, QZL_SCREENSHOT, Text(mtDialog_ScreenshotMessage).c_str());
        Show(dialog_, QZL_SEND, sendOption_);
        Show(dialog_, QZL_SCREENSHOT, screenshotOption_);
        Show(dialog_, QZL_COPY, copyOption_);

        const int linkWidth = dc ? TextWidth(dc.Get(), fonts_->Link(), Text(mtDialog_SupportMessage)) : 0;
        const int linkTop = y + 34 + (copyOption_ ? 16 : 0);
        link_.Place({cw - 4 - linkWidth, linkTop, cw - 4, linkTop + 13}, supportLink_);

        if (IsZoomed(dialog_)) {
            geometry_.state = 3;
        } else if (IsIconic(dialog_)) {
            geometry_.state = 6;
        } else if (expanded_) {
            geometry_.state = 1;
            RECT r{};
            GetWindowRect(dialog_, &r);
            geometry_.width = r.right - r.left;
            geometry_.height = r.bottom - r.top;
            sizeRemembered_ = true;
        }
        if (page_)
            page_->Fit(GetDlgItem(dialog_, QZL_TABS));
    }

    void SaveGeometry()
    {
        if (!sizeRemembered_)
            return;
        if (geometry_.state == 1) {
            WriteInteger("Width", geometry_.width);
            WriteInteger("Height", geometry_.height - bottom_);
            WriteInteger("Left", geometry_.left);
            WriteInteger("Top", geometry_.top);
        }
        WriteInteger("WindowsState", geometry_.state);
    }

    void Paint()
    {
        PaintDc paint(dialog_);
        session_.painted = true;
        HDC dc = paint.Get();
        if (!dc)
            return;
        BITMAP info{};
        if (bitmap_ && GetObjectA(bitmap_.Get(), sizeof info, &info))
            DrawBmp(dc, bitmap_.Get(), 8, 8, info.bmWidth, info.bmHeight);
        link_.Paint(dc, background_.Get(), fonts_->Link(), RGB(0, 0, 128), Text(mtDialog_SupportMessage),
                    DT_NOPREFIX | DT_SINGLELINE);
    }

    void Command(int id)
    {
        switch (id) {
        case QZL_OK:
            Close(false);
            break;
        case QZL_TERMINATE:
            Close(true);
            break;
        case QZL_DETAILS:
            if (expanded_)
                SaveGeometry();
            expanded_ = !expanded_;
            InvalidateRect(dialog_, nullptr, TRUE);
            Layout();
            break;
        case QZL_CUSTOM: {
            if (events_.customButtonClick && events_.customButtonClick())
                Close(false);
            break;
        }
        case QZL_SEND:
            EnableWindow(GetDlgItem(dialog_, QZL_SCREENSHOT),
                         IsDlgButtonChecked(dialog_, QZL_SEND) == BST_CHECKED);
            break;
        default:
            break;
        }
    }

    void Close(bool terminate)
    {
        session_.nextDialog = ndNone;
        if (terminate)
            session_.terminate = true;
        EndDialog(dialog_, IDOK);
    }

    void Destroy()
    {
        session_.userSend = IsDlgButtonChecked(dialog_, QZL_SEND) == BST_CHECKED;
        session_.userScreenshot = IsDlgButtonChecked(dialog_, QZL_SCREENSHOT) == BST_CHECKED;
        session_.userCopy = IsDlgButtonChecked(dialog_, QZL_COPY) == BST_CHECKED;
        page_.reset();
        if (expanded_)
            SaveGeometry();
    }

    const TQzDialogReport& report_;
    const TQuenzelModuleOptions& options_;
    TQzDialogSession& session_;
    const TQzDialogEvents& events_;
    TQzDetailedReport details_;
    TQzSystemIni ini_;
    HWND dialog_ = nullptr;
    std::unique_ptr<TQzDialogFonts> fonts_;
    BitmapHandle bitmap_;
    BrushHandle background_, white_;
    TQzDialogFrame frame_;
    std::unique_ptr<TDetailPage> page_;
    TQzGeometry geometry_;
    bool sizeRemembered_ = false;
    bool expanded_ = false;
    bool sendOption_ = false, screenshotOption_ = false, copyOption_ = false, supportLink_ = false;
    bool modulesShown_ = false, assemblerShown_ = false;
    int bottom_ = 0;
    int captionHeight_ = 0;
    TQzDrawnLink link_;
};

bool TDetailPage::Create(HWND tabs)
{
    window_ = CreateDialogParamA(DialogResourceModule(), kPageTemplates[page_], tabs, &TDetailPage::Proc,
                                 reinterpret_cast<LPARAM>(this));
    return window_ != nullptr;
}

void TDetailPage::Fit(HWND tabs)
{
    if (!window_)
        return;
    RECT display{};
    GetClientRect(tabs, &display);
    TabCtrl_AdjustRect(tabs, FALSE, &display);
    display.left -= 3;
    display.top -= 1;
    const int width = display.right - display.left, height = display.bottom - display.top;
    MoveWindow(window_, display.left, display.top, width, height, TRUE);
    MoveWindow(GetDlgItem(window_, QZL_PAGE_CONTENT), 3, 20, std::max(width - 5 - 3, 0),
               std::max(height - 23, 0), TRUE);
}

INT_PTR CALLBACK TDetailPage::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(window, DWLP_USER, lParam);
    auto* self = reinterpret_cast<TDetailPage*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_MEASUREITEM) {
        // Also while the list is created, before the page knows itself.
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType != ODT_LISTVIEW)
            return FALSE;
        measure->itemHeight = 18;
        return TRUE;
    }
    if (!self)
        return FALSE;
    try {
        if (message == WM_INITDIALOG)
            self->window_ = window;
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR TDetailPage::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (TQzDialogTimers::IsInput(message))
        owner_.InputSeen();
    switch (message) {
    case WM_INITDIALOG:
        Initialize();
        return FALSE;
    case WM_CTLCOLORDLG:
        return owner_.OwnLook() ? reinterpret_cast<INT_PTR>(owner_.Background()) : FALSE;
    case WM_CTLCOLORSTATIC:
        if (!owner_.OwnLook())
            return FALSE;
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(owner_.Background());
    case WM_DRAWITEM:
        if (list_ && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem == list_->Handle()) {
            list_->DrawList(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            SetWindowLongPtrA(window_, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        Notify(*reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case WM_DESTROY:
        SaveColumns();
        list_.reset();
        return FALSE;
    default:
        return FALSE;
    }
}

void TDetailPage::Initialize()
{
    SetDlgItemTextA(window_, QZL_PAGE_HEADER, owner_.Text(kPageHeaders[page_]).c_str());
    SetControlFont(window_, QZL_PAGE_HEADER, owner_.Fonts().Message());
    if (PageColumns(page_).empty())
        FillRichText();
    else
        FillList();
}

void TDetailPage::FillRichText()
{
    HWND edit = GetDlgItem(window_, QZL_PAGE_CONTENT);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(owner_.Fonts().Fixed()), FALSE);
    const TQzDetailedReport& details = owner_.Details();
    const TQzRichTextStyle style = UserRichTextStyle();
    const int digits = details.arch == QzArch::x86_64 ? 16 : 8;
    std::string rtf;
    if (page_ == dpGeneral) {
        rtf = GeneralRichText(details.generalText, style);
    } else if (page_ == dpAssembler) {
        rtf = AssemblerRichText(details.assemblerText, style, digits);
    } else {
        WindowDc dc(edit);
        const int dashes =
            dc ? TextWidth(dc.Get(), owner_.Fonts().Fixed(), std::string(2 * digits + 5, '-')) : 0;
        rtf = CpuRichText(details.cpuText, style, digits, dashes * 15);
    }
    LoadRichText(edit, rtf);
    SetRichEditBackground(edit, static_cast<int>(RGB(255, 255, 255)));
}

void TDetailPage::FillList()
{
    HWND handle = GetDlgItem(window_, QZL_PAGE_CONTENT);
    SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(owner_.Fonts().List()), FALSE);
    list_ = std::make_unique<TQzListView>(handle);
    int index = 0;
    for (const TQzPageColumn& column : PageColumns(page_)) {
        LVCOLUMNA item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        item.fmt = column.right ? LVCFMT_RIGHT : LVCFMT_LEFT;
        item.cx = owner_.ReadInteger(column.key, column.width);
        item.pszText = const_cast<char*>(owner_.Text(column.text).c_str());
        SendMessageA(handle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index++),
                     reinterpret_cast<LPARAM>(&item));
    }
    ListView_SetTextBkColor(handle, RGB(255, 255, 255));
    ListView_SetBkColor(handle, RGB(255, 255, 255));
    ListView_SetTextColor(handle, RGB(0, 0, 0));
    ListView_SetExtendedListViewStyle(handle, LVS_EX_FULLROWSELECT);

    const TQzDetailedReport& details = owner_.Details();
    std::vector<TQzPageRow> rows;
    if (page_ == dpCallStack && details.stack)
        rows = CallStackPageRows(*details.stack, details.shownDetails, details.threadHeading,
                                 details.moduleType, details.arch);
    else if (page_ == dpModules)
        rows = ModulePageRows(details.modules, details.arch);
    else if (page_ == dpProcesses)
        rows = ProcessPageRows(details.processes);
    SendMessageA(handle, WM_SETREDRAW, FALSE, 0);
    for (TQzPageRow& row : rows)
        list_->AddRow(std::move(row.texts), row.image, row.userValue, row.heading,
                      std::move(row.headingText));
    SendMessageA(handle, WM_SETREDRAW, TRUE, 0);
}

void TDetailPage::SaveColumns()
{
    if (!list_)
        return;
    int index = 0;
    for (const TQzPageColumn& column : PageColumns(page_))
        owner_.WriteInteger(column.key, ListView_GetColumnWidth(list_->Handle(), index++));
}

void TDetailPage::Notify(const NMHDR& header)
{
    if (page_ != dpCallStack || !list_ || header.hwndFrom != list_->Handle())
        return;
    const int selected = ListView_GetNextItem(list_->Handle(), -1, LVNI_SELECTED);
    if (header.code == NM_CLICK) {
        // The row clicked, else the selected one.
        const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
        const int position = click.iItem >= 0 ? click.iItem : selected;
        if (selected >= 0 && position >= 0)
            list_->ClickOnItem(position, click.ptAction, true);
    } else if (header.code == LVN_ITEMACTIVATE) {
        // An activation by key comes with a bare header on some list views: the row is the
        // focused one (a double click focuses its row first), else the selected one.
        const int focused = ListView_GetNextItem(list_->Handle(), -1, LVNI_FOCUSED);
        const int position = focused >= 0 ? focused : selected;
        const int index = list_->Rows().RowAt(position);
        if (index < 0)
            return;
        const TQzListRow& row = list_->Rows().Row(static_cast<std::size_t>(index));
        const std::string line = row.texts.size() > 5 ? Trim(row.texts[5]) : std::string();
        if (line.empty()) {
            list_->ClickOnItem(position, POINT{}, false);
            return;
        }
        const std::uint64_t address = std::strtoull(Trim(row.texts[0]).c_str(), nullptr, 16);
        const TQzDetailedReport& details = owner_.Details();
        const double compiled = details.compiledDate ? details.compiledDate(address) : 0;
        SendIdeLink(line, Trim(row.texts[2]), Trim(row.texts[3]), compiled, Trim(row.texts[4]));
    }
}

} // namespace

void SendIdeLink(const std::string& lineText, const std::string& unit, const std::string& className,
                 double compiled, const std::string& procedure)
{
    if (Trim(lineText).empty())
        return;
    const TQzLinkRecord record =
        BuildLinkRecord(unit, className, procedure, ParseLinkLine(lineText), compiled);
    if (HWND environment = FindWindowA("TAppBuilder", nullptr))
        SetForegroundWindow(environment);
    for (int n = 0; n < 4; ++n) {
        FileHandle slot(CreateFileA(LinkMailslotName(n).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!slot)
            continue;
        DWORD written = 0;
        WriteFile(slot.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    }
}

void RunDetailedDialog(const TQzDialogReport& report, TQzDialogSession& session,
                       const TQzDialogEvents& events)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    TDetailedDialog dialog(report, session, events);
    if (DialogBoxParamA(DialogResourceModule(), "QZL_DIALOG", nullptr, &DialogObjectProc<TDetailedDialog>,
                        reinterpret_cast<LPARAM>(&dialog)) == -1) {
        session.painted = false;
        session.nextDialog = ndNone;
    }
}

} // namespace crashreport
