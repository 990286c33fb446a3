#include "dialogs/ClassicDialog.h"

#include "base/Qzcore.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/QzdialogResources.h"
#include "dialogs/DrawnLink.h"
#include "dialogs/DialogFonts.h"

#include <memory>

namespace crashreport {

namespace {

constexpr int kBandRight = 413;
constexpr int kBandBottom = 51;
constexpr int kSectionReproduce = 7;

std::string ControlText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    const int length = control ? GetWindowTextLengthA(control) : 0;
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), length + 1)));
    return text;
}

void SetControlFont(HWND dialog, int id, HFONT font)
{
    SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Place(HWND dialog, int id, const TQzPlace& place)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    if (place.shown) {
        MoveWindow(control, place.x, place.y, place.width, place.height, FALSE);
        ShowWindow(control, SW_SHOWNA);
    } else {
        ShowWindow(control, SW_HIDE);
        EnableWindow(control, FALSE);
    }
}

// Text sizes in the dialog's fonts, as the layout asks for them.
class TTextMeasure {
public:
    TTextMeasure(HWND dialog, const TQzDialogFonts& fonts) : dc_(dialog), fonts_(fonts) {}

    TQzTextSize operator()(TQzFontKind kind, const std::string& text, int wrapWidth) const
    {
        if (!dc_)
            return {};
        SelectedObject font(dc_.Get(), FontOf(kind));
        RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
        const UINT format =
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
        const std::string measured = text.empty() ? " " : text;
        DrawTextA(dc_.Get(), measured.c_str(), static_cast<int>(measured.size()), &r, format);
        return {r.right - r.left, r.bottom - r.top};
    }

private:
    HFONT FontOf(TQzFontKind kind) const
    {
        switch (kind) {
        case TQzFontKind::Bold:
            return fonts_.Bold();
        case TQzFontKind::Click:
            return fonts_.Click();
        case TQzFontKind::Fixed:
            return fonts_.Fixed();
        case TQzFontKind::Message:
            break;
        }
        return fonts_.Message();
    }

    WindowDc dc_;
    const TQzDialogFonts& fonts_;
};

class TClassicDialog {
public:
    TClassicDialog(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events)
        : report_(report), options_(*report.options), session_(session), events_(events)
    {
    }

    template <class Dialog>
    friend INT_PTR CALLBACK crashreport::DialogObjectProc(HWND dialog, UINT message, WPARAM wParam,
                                                          LPARAM lParam);

private:
    const std::string& Text(TMessageType type) const { return options_.GetCustomizedTexts(type); }

    // A throw ended the dialog: no further dialog.
    void Abandon() { session_.nextDialog = ndNone; }

    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto close = [&] {
            session_.nextDialog = ndNone;
            Close(dialog);
        };
        if (const auto answer =
                frame_.Handle(dialog, message, wParam, {Text(mtDialog_Caption)}, session_.painted, close))
            return *answer;
        switch (message) {
        case WM_INITDIALOG:
            Initialize(dialog);
            return FALSE; // the focus is set
        case WM_PAINT:
            Paint(dialog);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == QZL_MS_HEADER) {
                SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
            }
            return FALSE;
        case WM_MOUSEMOVE:
            link_.MouseMove(lParam);
            return TRUE;
        case WM_SETCURSOR:
            return link_.SetCursor(dialog, wParam) ? TRUE : FALSE;
        case WM_LBUTTONUP:
            if (link_.Hot()) {
                session_.nextDialog = ndDetailed;
                Close(dialog);
            }
            return TRUE;
        case WM_COMMAND:
            Command(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    }

    void Initialize(HWND dialog)
    {
        const bool topMost = options_.ExceptionDialogOptions.Has(edoShowInTopMostMode);
        SetupCaption(dialog, false, true, topMost, false);
        fonts_ = std::make_unique<TQzDialogFonts>(dialog);
        bitmap_.Reset(LoadBitmapA(DialogResourceModule(), "QZL_ERROR"));
        SetWindowTextA(dialog, Text(mtDialog_Caption).c_str());
        for (int id : {QZL_MS_MESSAGE, QZL_MS_TERMINATE, QZL_MS_DESCRIPTION, QZL_MS_SEE_DETAILS,
                       QZL_MS_HOW_TO_REPRODUCE, QZL_MS_EMAIL_LABEL, QZL_MS_EMAIL_EDIT, QZL_MS_SEND,
                       QZL_MS_RIGHT, QZL_MS_CUSTOM})
            SetControlFont(dialog, id, fonts_->Message());
        SetControlFont(dialog, QZL_MS_HEADER, fonts_->Bold());
        SetControlFont(dialog, QZL_MS_PLEASE, fonts_->Bold());
        SetControlFont(dialog, QZL_MS_REPRODUCE_EDIT, fonts_->Fixed());

        sendOption_ = SendOptionShown(options_, report_.duplicate);
        TQzClassicInput in;
        in.header = Text(mtMSDialog_ErrorMsgCaption);
        in.message = report_.ShownMessage();
        in.terminateChoice = TerminateChoiceShown(options_, report_.reportsInRun);
        in.terminateText = Text(options_.TerminateBtnOperation == tbTerminate ? mtMSDialog_TerminateCaption
                                                                              : mtMSDialog_RestartCaption);
        in.sendOption = sendOption_;
        in.pleaseText = Text(mtMSDialog_PleaseCaption);
        in.descriptionText = Text(mtMSDialog_DescriptionCaption);
        in.detailsLink = options_.ExceptionDialogOptions.Has(edoShowDetailsButton);
        in.seeDetailsText = Trim(Text(mtMSDialog_SeeDetailsCaption)) + " ";
        in.clickText = Text(mtMSDialog_SeeClickCaption);
        in.reproduceBox = options_.LogOptions.Has(loAppendReproduceText);
        in.reproduceText = Text(mtMSDialog_HowToReproduceCaption);
        in.emailText = Text(mtMSDialog_EmailCaption);
        in.sendText = Text(mtMSDialog_SendButtonCaption);
        in.rightText = Text(session_.userSend && sendOption_ ? mtMSDialog_NoSendButtonCaption
                                                             : mtDialog_OKButtonCaption);
        in.customButton = options_.ExceptionDialogOptions.Has(edoShowCustomButton);
        in.customText = Text(mtDialog_CustomButtonCaption);
        in.borderHeight = GetSystemMetrics(SM_CYBORDER);
        in.captionHeight = GetSystemMetrics(SM_CYCAPTION);
        RECT window{}, client{};
        GetWindowRect(dialog, &window);
        GetClientRect(dialog, &client);
        in.frameHeight = (window.bottom - window.top) - (client.bottom - client.top) - in.captionHeight;

        const TTextMeasure measure(dialog, *fonts_);
        const TQzClassicLayout layout =
            LayoutClassicDialog(in, [&measure](TQzFontKind font, const std::string& text, int wrap) {
                return measure(font, text, wrap);
            });
        SetDlgItemTextA(dialog, QZL_MS_HEADER, in.header.c_str());
        SetDlgItemTextA(dialog, QZL_MS_MESSAGE, in.message.c_str());
        SetDlgItemTextA(dialog, QZL_MS_TERMINATE, in.terminateText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_PLEASE, in.pleaseText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_DESCRIPTION, in.descriptionText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_SEE_DETAILS, in.seeDetailsText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_HOW_TO_REPRODUCE, in.reproduceText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_EMAIL_LABEL, in.emailText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_SEND, in.sendText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_RIGHT, in.rightText.c_str());
        SetDlgItemTextA(dialog, QZL_MS_CUSTOM, in.customText.c_str());
        if (sendOption_ && events_.readEmail)
            SetDlgItemTextA(dialog, QZL_MS_EMAIL_EDIT, events_.readEmail().c_str());

        Place(dialog, QZL_MS_HEADER, layout.header);
        Place(dialog, QZL_MS_MESSAGE, layout.message);
        Place(dialog, QZL_MS_TERMINATE, layout.terminate);
        Place(dialog, QZL_MS_PLEASE, layout.please);
        Place(dialog, QZL_MS_DESCRIPTION, layout.description);
        Place(dialog, QZL_MS_SEE_DETAILS, layout.seeDetails);
        Place(dialog, QZL_MS_HOW_TO_REPRODUCE, layout.reproduceLabel);
        Place(dialog, QZL_MS_REPRODUCE_EDIT, layout.reproduceEdit);
        Place(dialog, QZL_MS_EMAIL_LABEL, layout.emailLabel);
        Place(dialog, QZL_MS_EMAIL_EDIT, layout.emailEdit);
        Place(dialog, QZL_MS_CUSTOM, layout.custom);
        Place(dialog, QZL_MS_SEND, layout.send);
        Place(dialog, QZL_MS_RIGHT, layout.right);
        const auto& link = layout.link;
        link_.Place({link.x, link.y, link.x + link.width, link.y + link.height}, link.shown);

        HWND right = GetDlgItem(dialog, QZL_MS_RIGHT);
        if (!sendOption_) {
            // Without sending, the right-hand button is the default one.
            SendDlgItemMessageA(dialog, QZL_MS_SEND, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
            SendMessageA(right, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
            SendMessageA(dialog, DM_SETDEFID, QZL_MS_RIGHT, 0);
            SetFocus(right);
        } else {
            SetFocus(GetDlgItem(dialog, QZL_MS_SEND));
        }

        SetWindowPos(dialog, nullptr, 0, 0, layout.width, layout.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterOnWorkArea(dialog, session_.workArea);
        frame_.Timers().Start(dialog, options_.AutoCloseDialogSecs, topMost);
        // Shown now, so that its first paint comes before the check timer's tick.
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
    }

    void Paint(HWND dialog)
    {
        PaintDc paint(dialog);
        session_.painted = true;
        HDC dc = paint.Get();
        if (!dc)
            return;
        const RECT band{0, 0, kBandRight, kBandBottom};
        FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawBmp(dc, bitmap_.Get(), 372, 9, 32, 32);
        link_.Paint(dc, GetSysColorBrush(COLOR_BTNFACE), fonts_->Click(), RGB(0, 0, 255),
                    Text(mtMSDialog_SeeClickCaption), DT_NOPREFIX | DT_WORDBREAK);
    }

    void Command(HWND dialog, int id)
    {
        switch (id) {
        case IDCANCEL:
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            break;
        case QZL_MS_SEND:
            session_.userSend = true;
            session_.nextDialog = ndNone;
            Close(dialog);
            break;
        case QZL_MS_RIGHT:
            session_.userSend = session_.userSend && !sendOption_;
            session_.nextDialog = ndNone;
            Close(dialog);
            break;
        case QZL_MS_CUSTOM:
            if (events_.customButtonClick && events_.customButtonClick()) {
                session_.nextDialog = ndNone;
                Close(dialog);
            }
            break;
        default:
            break;
        }
    }

    // Every way out: the e-mail (an invalid one keeps the dialog open), the description, the
    // Terminate/Restart box.
    void Close(HWND dialog)
    {
        if (sendOption_) {
            const std::string email = Trim(ControlText(dialog, QZL_MS_EMAIL_EDIT));
            if (!email.empty() && !IsValidEmail(email)) {
                MessageBoxA(dialog, Text(mtInvalidEmailMsg).c_str(), Text(mtErrorMsgCaption).c_str(),
                            MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
                return;
            }
            session_.email = email;
            if (!email.empty()) {
                if (events_.emailChanged)
                    events_.emailChanged(email);
                if (events_.writeEmail)
                    events_.writeEmail(email);
            }
        }
        if (IsWindowVisible(GetDlgItem(dialog, QZL_MS_REPRODUCE_EDIT))) {
            session_.howToReproduce = Trim(ControlText(dialog, QZL_MS_REPRODUCE_EDIT));
            if (!session_.howToReproduce.empty() && events_.addSection)
                events_.addSection(Text(mtReproduceDialog_Caption), session_.howToReproduce,
                                   kSectionReproduce);
        }
        if (!session_.terminate)
            session_.terminate = IsDlgButtonChecked(dialog, QZL_MS_TERMINATE) == BST_CHECKED;
        frame_.Timers().Stop();
        EndDialog(dialog, IDOK);
    }

    const TQzDialogReport& report_;
    const TQuenzelModuleOptions& options_;
    TQzDialogSession& session_;
    const TQzDialogEvents& events_;
    std::unique_ptr<TQzDialogFonts> fonts_;
    BitmapHandle bitmap_;
    TQzDialogFrame frame_;
    bool sendOption_ = false;
    TQzDrawnLink link_;
};

class TReproduceRequest {
public:
    TReproduceRequest(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events)
        : options_(*report.options), session_(session), events_(events)
    {
    }

    template <class Dialog>
    friend INT_PTR CALLBACK crashreport::DialogObjectProc(HWND dialog, UINT message, WPARAM wParam,
                                                          LPARAM lParam);

private:
    const std::string& Text(TMessageType type) const { return options_.GetCustomizedTexts(type); }
    bool OwnLook() const { return options_.ExceptionDialogOptions.Has(edoUseQuenzelLogLookAndFeel); }

    void Abandon() {}

    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const TQzDialogFrame::TLook look{Text(mtReproduceDialog_Caption), OwnLook(), fonts_.get()};
        if (const auto answer =
                frame_.Handle(dialog, message, wParam, look, session_.painted, [&] { Close(dialog); }))
            return *answer;
        switch (message) {
        case WM_INITDIALOG:
            Initialize(dialog);
            return FALSE;
        case WM_PAINT:
            session_.painted = true;
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                Close(dialog);
            return TRUE;
        default:
            (void)lParam;
            return FALSE;
        }
    }

    void Initialize(HWND dialog)
    {
        const bool topMost = options_.ExceptionDialogOptions.Has(edoShowInTopMostMode);
        SetupCaption(dialog, OwnLook(), false, topMost, true);
        fonts_ = std::make_unique<TQzDialogFonts>(dialog);
        SetWindowTextA(dialog, Text(mtReproduceDialog_Caption).c_str());
        SetDlgItemTextA(dialog, QZL_REQUEST_LABEL, Text(mtReproduceDialog_Request).c_str());
        SetDlgItemTextA(dialog, IDOK, Text(mtReproduceDialog_OKButtonCaption).c_str());
        SetControlFont(dialog, QZL_REQUEST_LABEL, fonts_->Message());
        SetControlFont(dialog, IDOK, fonts_->Message());
        SetControlFont(dialog, QZL_REQUEST_EDIT, fonts_->Fixed());

        RECT window{};
        GetWindowRect(dialog, &window);
        const int width = window.right - window.left, height = window.bottom - window.top;
        const TTextMeasure measure(dialog, *fonts_);
        const int labelHeight =
            measure(TQzFontKind::Message, Text(mtReproduceDialog_Request), width - 27).height;
        const TQzRequestLayout layout = LayoutReproduceRequest(width, height, labelHeight);
        SetWindowPos(dialog, nullptr, 0, 0, width, height + layout.grow,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Place(dialog, QZL_REQUEST_LABEL, layout.label);
        Place(dialog, QZL_REQUEST_EDIT, layout.edit);
        Place(dialog, IDOK, layout.ok);
        CenterOnWorkArea(dialog, session_.workArea);
        frame_.Timers().Start(dialog, options_.AutoCloseDialogSecs, topMost);
        // Shown now, so that its first paint comes before the check timer's tick.
        ShowWindow(dialog, SW_SHOW);
        SetFocus(GetDlgItem(dialog, QZL_REQUEST_EDIT));
    }

    void Close(HWND dialog)
    {
        session_.howToReproduce = Trim(ControlText(dialog, QZL_REQUEST_EDIT));
        if (!session_.howToReproduce.empty() && events_.addSection)
            events_.addSection(Text(mtReproduceDialog_Caption), session_.howToReproduce, kSectionReproduce);
        frame_.Timers().Stop();
        EndDialog(dialog, IDOK);
    }

    const TQuenzelModuleOptions& options_;
    TQzDialogSession& session_;
    const TQzDialogEvents& events_;
    std::unique_ptr<TQzDialogFonts> fonts_;
    TQzDialogFrame frame_;
};

} // namespace

void RunClassicDialog(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events)
{
    TClassicDialog dialog(report, session, events);
    if (DialogBoxParamA(DialogResourceModule(), "QZL_MS_DIALOG", nullptr, &DialogObjectProc<TClassicDialog>,
                        reinterpret_cast<LPARAM>(&dialog)) == -1) {
        session.painted = false;
        session.nextDialog = ndNone;
    }
}

void RunReproduceRequest(const TQzDialogReport& report, TQzDialogSession& session,
                         const TQzDialogEvents& events)
{
    TReproduceRequest dialog(report, session, events);
    session.painted = false;
    DialogBoxParamA(DialogResourceModule(), "QZL_REQUEST", nullptr, &DialogObjectProc<TReproduceRequest>,
                    reinterpret_cast<LPARAM>(&dialog));
    session.painted = false;
}

} // namespace crashreport
