#include "dialogs/RecorderDialogFields.h"

#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "windowing/Form.h"
#include "widgets/Label.h"
#include "widgets/MaskEdit.h"
#include "recorders/Recorder.h"
#include "edit/Xktstdca.h"

#include <algorithm>

RecorderFields AddRecorderFields(TForm& dialog, const RecorderFieldTexts& texts)
{
    RecorderFields fields{
        AddControl<TLabel>(dialog, "LabelName", texts.nameCaption, 12, 14, 80, 16),
        AddControl<TEdit>(dialog, "EditName", 100, 10, 170),
        AddControl<TLabel>(dialog, "LabelIPNumber", "IP Number", 12, 42, 80, 16),
        AddControl<TEdit>(dialog, "EditIP", 100, 38, 170),
        AddControl<TLabel>(dialog, "LabelPassWord", "Password", 12, 70, 80, 16),
        AddControl<TMaskEdit>(dialog, "EditPass", 100, 66, 170),
        AddControl<TLabel>(dialog, "LabelPort", "Port", 12, 98, 80, 16),
        AddControl<TMaskEdit>(dialog, "EditPort", 100, 94, 61),
        AddControl<TLabel>(dialog, texts.typeLabelName, "Type", 12, 126, 80, 16),
        AddControl<TComboBox>(dialog, "ComboType", 100, 122, 170),
        AddControl<TLabel>(dialog, "ChannelL", texts.channelCaption, 12, 154, 80, 16),
        AddControl<TLabel>(dialog, "LinesL", texts.linesCaption, 12, 154, 80, 16),
        AddControl<TXKTSpinEdit>(dialog, "ChannelInp", 100, 150, 61, 21),
    };
    fields.EditName.SetMaxLength(15);
    fields.EditIP.SetMaxLength(15);
    SetRecorderFieldRules(fields.EditPass, fields.EditPort, fields.ComboType, fields.ChannelInp);
    for (auto [control, context] : {std::pair<TWinControl*, int>{&fields.EditName, 450},
                                    {&fields.EditIP, 460},
                                    {&fields.EditPass, 470},
                                    {&fields.ComboType, 490}})
        control->SetHelpContext(context);
    return fields;
}

void SetRecorderFieldRules(TMaskEdit& password, TMaskEdit& port, TComboBox& type, TXKTSpinEdit& channel)
{
    password.SetPasswordChar('*');
    port.SetEditMask("99999;0; ");
    for (const char* item : {"Voxtally Single", "Voxtally Multi", "Voxtally ISDN"})
        type.AddItem(item);
    // As the form resource sets them.
    channel.Load([&] {
        channel.SetMaxValue(30);
        channel.SetMinValue(1);
        channel.SetValue(1);
    });
}

int ApplyChannelRules(int type, TLabel& channelLabel, TLabel& linesLabel, TXKTSpinEdit& channel)
{
    const int limit = type == RecorderISDN ? 30 : type == RecorderMulti ? 8 : 1;
    channelLabel.SetVisible(type == RecorderISDN);
    linesLabel.SetVisible(type != RecorderISDN);
    channel.SetMaxValue(limit);
    channel.SetEnabled(type == RecorderMulti || type == RecorderISDN);
    return limit;
}

bool ValidPort(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}
