#include "Xktmemo.h"

#include "FileStream.h"
#include "Stream.h"
#include "StringList.h"

std::int32_t TXKTMemoStrings::Add(const std::string& text)
{
    memo_.InsertAtLine(memo_.GetRowCount(), text);
    return memo_.GetRowCount();
}

void TXKTMemoStrings::AddStrings(const TStringList& list)
{
    Add(list.Text());
}

void TXKTMemoStrings::GetAsStrings(TStringList& list) const
{
    list.SetText(memo_.GetText());
}

void TXKTMemoStrings::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* list = dynamic_cast<const TStringList*>(source)) {
        memo_.SetText(list->Text());
        return;
    }
    TXKTObject::Assign(source);
}

void TXKTMemoStrings::SaveToStream(TStream& stream) const
{
    const std::string& text = memo_.TextRef();
    if (!text.empty())
        stream.WriteBuffer(text.data(), text.size());
}

void TXKTMemoStrings::LoadFromStream(TStream& stream)
{
    const std::int64_t rest = stream.Size() - stream.Position();
    std::string text(static_cast<std::size_t>(rest > 0 ? rest : 0), '\0');
    if (!text.empty())
        stream.ReadBuffer(text.data(), text.size());
    memo_.SetText(appendOnLoad_ ? memo_.TextRef() + text : text);
}

void TXKTMemoStrings::SaveToFile(const std::string& name) const
{
    TFileStream stream(name, FileMode::Create);
    SaveToStream(stream);
}

void TXKTMemoStrings::LoadFromFile(const std::string& name)
{
    TFileStream stream(name, FileMode::OpenRead);
    LoadFromStream(stream);
}
