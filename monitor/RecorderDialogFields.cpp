#include "RecorderDialogFields.h"

#include "ComboBox.h"
#include "Label.h"
#include "MaskEdit.h"
#include "Recorder.h"
#include "Xktstdca.h"

#include <algorithm>

void SetRecorderFieldRules(TMaskEdit& password, TMaskEdit& port, TComboBox& type, TXKTSpinEdit& channel)
{
    password.SetPasswordChar('*');
    port.SetEditMask("99999;0; ");
    for (const char* item : {"Voxtally Single", "Voxtally Multi", "Voxtally ISDN"})
        type.AddItem(item);
    channel.SetMaxValue(30);
    channel.SetMinValue(1);
    channel.SetValue(1);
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
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}
