#include "door/browser/entry_editor.h"

#include <string>

#include "door/browser/baud_select.h"
#include "door/browser/edit_field.h"
#include "door/browser/edit_phone.h"
#include "door/browser/entry_display.h"
#include "door/browser/screen_areas.h"
#include "door/browser/text_helpers.h"
#include "door/browser/yes_no.h"
#include "door/context/config.h"
#include "door/records/baud_names.h"
#include "door/store/list_store.h"
#include "door/term/input.h"
#include "door/term/output.h"
#include "door/term/prompts.h"

namespace browser {

namespace {

enum Fields {
  kName = 1,
  kSysOp,
  kPhone,
  kLocation,
  kSoftware,
  kMinBaud,
  kMaxBaud,
  kHours,
  kPay,
  kExtra,
  kNetworks,
  kComments,
};

// Where the right column's values stand; the extra field moves them up.
struct RightPlaces {
  int maxBaudCol, maxBaudRow, hoursRow, payRow;
};

RightPlaces Places() {
  if (HasExtraField()) return {73, 5, 6, 7};
  return {66, 6, 7, 8};
}

struct Form {
  int position;
  store::BbsRecord saved;
  store::CommentBlock savedComment;
  int field = kName;
  bool aborted = false;

  store::BbsRecord& Entry() const { return *store::TheList().Entries[position]; }
  void Redraw() const { ShowEntryForEdit(position); }
};

FieldSpec TextSpec(int maxLen, int col, int row, bool upEnds) {
  return FieldSpec{.maxLen = maxLen, .col = col, .row = row, .proper = true, .dots = true,
                   .upEnds = upEnds};
}

FieldSpec LineSpec(int maxLen, int col, int row) {
  return FieldSpec{.maxLen = maxLen, .col = col, .row = row, .dots = true, .upEnds = true};
}

void Tinted(int col, int row, const std::string& text) {
  term::GotoXY(col, row);
  term::SendTinted(text);
}

// "Abort?" with Yes preset; Yes ends the form.
void AskAbort(Form& form) {
  FieldEnd answer;
  do {
    term::SendText("\x1b[21;1H\x1b[K");
    term::CursorRight(36);
    term::SendTinted("Abort?");
    term::SendText("\x1b[22;1H\x1b[K");
    answer = AskYesNo(true, 33, 42, 22);
    if (answer == FieldEnd::kRedraw) form.Redraw();
  } while (answer == FieldEnd::kRedraw);
  if (answer == FieldEnd::kYes) form.aborted = true;
  ClearPrompts();
}

// A refused duplicate: the warning on row 21 until a key.
void Refuse(Form& form, int col, const std::string& warning) {
  Tinted(col, 21, warning);
  term::GotoXY(36, 22);
  if (term::PausePrompt() == term::kKeyRedraw) form.Redraw();
  ClearPrompts();
}

bool NameTaken(const Form& form, const std::string& name) {
  const store::BbsList& list = store::TheList();
  const std::string upper = UpperCase(name);
  for (int p = 1; p <= list.Count; ++p)
    if (p != form.position && UpperCase(list.Entries[p]->Name) == upper) return true;
  return false;
}

bool PhoneTaken(const Form& form, const std::string& phone) {
  const store::BbsList& list = store::TheList();
  for (int p = 1; p <= list.Count; ++p)
    if (p != form.position && list.Entries[p]->Phone.str() == phone) return true;
  return false;
}

// The next field after `field` going back.
int FieldBefore(int field) {
  switch (field) {
    case kHours: return kSoftware;  // the selectors are passed over
    case kExtra: return kHours;
    case kNetworks: return HasExtraField() ? kExtra : kHours;
    default: return field - 1;
  }
}

// A field takes the text only when the caller changed it, so one the
// caller passed over keeps its bytes (an old record's 12-character hours,
// a number longer than today's phone mask).
template <std::size_t N>
void Keep(store::ShortString<N>& value, const std::string& text) {
  if (text != value.str()) value = text;
}

// The text fields: done on a non-empty Enter or Down.
template <std::size_t N>
void EditText(Form& form, store::ShortString<N>& value, const FieldSpec& spec) {
  std::string text = value;
  const FieldEnd end = EditField(text, spec).end;
  if (end == FieldEnd::kRedraw) {
    form.Redraw();
    return;
  }
  Keep(value, text);
  if (end == FieldEnd::kUp) {
    form.field = FieldBefore(form.field);
    return;
  }
  if (end == FieldEnd::kEscape || text.empty()) {
    AskAbort(form);
    return;
  }
  if (form.field == kName && NameTaken(form, text)) {
    Refuse(form, 21, "This BBS Already Exists In The Database.");
    value = "";
    return;
  }
  ++form.field;
}

void EditPhoneField(Form& form) {
  store::BbsRecord& e = form.Entry();
  const std::string mask = session::TheConfig().PhoneMask;
  std::string text = e.Phone;
  FieldEnd end;
  if (!mask.empty()) {
    end = EditPhone(text, mask, 21, 6);
  } else {
    end = EditField(text, LineSpec(14, 21, 6)).end;
    if (end != FieldEnd::kRedraw && text.empty()) end = FieldEnd::kEscape;
  }
  if (end == FieldEnd::kRedraw) {
    form.Redraw();
    return;
  }
  Keep(e.Phone, text);
  if (end == FieldEnd::kEscape) {
    AskAbort(form);
  } else if (end == FieldEnd::kUp) {
    form.field = kSysOp;
  } else if (PhoneTaken(form, text)) {
    Refuse(form, 16, "This Phone Number Already Exists In The Database.");
    e.Phone = "";
  } else {
    form.field = kLocation;
  }
}

void EditBauds(Form& form) {
  store::BbsRecord& e = form.Entry();
  if (form.field == kMinBaud) {
    e.MinBaud = static_cast<std::uint8_t>(BaudSelect(e.MinBaud, 0, form.position));
    Tinted(66, 5, store::BaudName(e.MinBaud));
  } else {
    e.MaxBaud = static_cast<std::uint8_t>(BaudSelect(e.MaxBaud, e.MinBaud, form.position));
    const RightPlaces at = Places();
    Tinted(at.maxBaudCol, at.maxBaudRow, store::BaudName(e.MaxBaud));
    ClearPrompts();
  }
  ++form.field;
}

void EditPay(Form& form) {
  store::BbsRecord& e = form.Entry();
  FieldEnd answer;
  do {
    Tinted(19, 21, "Is There A Fee Required To Access This BBS?");
    answer = AskYesNo(e.Pay != 0, 33, 42, 22);
    if (answer == FieldEnd::kRedraw) form.Redraw();
  } while (answer == FieldEnd::kRedraw);
  e.Pay = answer == FieldEnd::kYes ? 1 : 0;
  Tinted(66, Places().payRow, PayText(e.Pay));
  ClearPrompts();
  // Without an extra field the networks come next.
  form.field = HasExtraField() ? kExtra : kNetworks;
}

void EditExtra(Form& form) {
  const session::DoorConfig& c = session::TheConfig();
  const std::string prompt = c.ExtraFieldPrompt;
  if (!prompt.empty()) Tinted((82 - static_cast<int>(prompt.size())) / 2, 21, prompt);
  store::BbsRecord& e = form.Entry();
  std::string text = e.Extra;
  const FieldEnd end = EditField(text, LineSpec(12, 66, 8)).end;
  if (end != FieldEnd::kRedraw) Keep(e.Extra, text);
  if (end == FieldEnd::kRedraw) {
    form.Redraw();
  } else if (end == FieldEnd::kUp) {
    form.field = kHours;
  } else if (end == FieldEnd::kEscape || (text.empty() && c.ExtraFieldRequired != 0)) {
    AskAbort(form);
  } else {
    form.field = kNetworks;
  }
  if (!prompt.empty()) ClearPrompts();
}

void EditNetworks(Form& form) {
  Tinted(15, 21, "What Message Networks Does This BBS Participate In?");
  Tinted(30, 22, "(Leave Blank If None)");
  store::BbsRecord& e = form.Entry();
  std::string text = e.Networks;
  const FieldEnd end = EditField(text, LineSpec(57, 21, 10)).end;
  if (end != FieldEnd::kRedraw) Keep(e.Networks, text);
  if (end == FieldEnd::kRedraw) {
    form.Redraw();
  } else if (end == FieldEnd::kUp) {
    form.field = FieldBefore(kNetworks);
  } else if (end == FieldEnd::kEscape) {
    AskAbort(form);
  } else {
    form.field = kComments;
  }
  ClearPrompts();
}

// The five comment lines; a word typed past the end of a line goes on at
// the start of the next. An empty line ends the comment.
void EditComments(Form& form) {
  const store::CommentBlock& comment = store::TheList().Comment;
  const std::string prompt = "Press [Enter] On A Blank Line When Done.";
  Tinted(21, 21, prompt);
  std::string carry;
  for (int n = 1; n <= store::kCommentLines; ++n) {
    const std::string initial =
        carry.empty() ? comment.Lines[static_cast<std::size_t>(n - 1)].str() : carry;
    store::SetCommentLine(n, "");
    std::string text;
    FieldResult result;
    for (;;) {
      text = initial;
      result = EditField(text, FieldSpec{.maxLen = 74, .wrap = true, .col = 4, .row = 13 + n,
                                         .dots = true});
      if (result.end != FieldEnd::kRedraw) break;
      form.Redraw();
      Tinted(21, 21, prompt);
    }
    carry = result.carry;
    if (result.end == FieldEnd::kEscape) AskAbort(form);
    if (form.aborted || text.empty()) break;
    store::SetCommentLine(n, text);
    if (result.end == FieldEnd::kEscape) Tinted(21, 21, prompt);
  }
  ClearPrompts();
  if (!form.aborted) form.field = kComments + 1;
}

void EditCurrentField(Form& form) {
  store::BbsRecord& e = form.Entry();
  const RightPlaces at = Places();
  switch (form.field) {
    case kName: EditText(form, e.Name, TextSpec(25, 21, 4, false)); break;
    case kSysOp: EditText(form, e.SysOp, TextSpec(20, 21, 5, true)); break;
    case kPhone: EditPhoneField(form); break;
    case kLocation: EditText(form, e.Location, TextSpec(20, 21, 7, true)); break;
    case kSoftware: EditText(form, e.Software, TextSpec(12, 66, 4, true)); break;
    case kMinBaud:
    case kMaxBaud: EditBauds(form); break;
    case kHours: EditText(form, e.Hours, TextSpec(10, 66, at.hoursRow, true)); break;
    case kPay: EditPay(form); break;
    case kExtra: EditExtra(form); break;
    case kNetworks: EditNetworks(form); break;
    default: EditComments(form); break;
  }
}

bool AskSave(const Form& form) {
  FieldEnd answer;
  do {
    Tinted(25, 21, "Would You Like To Save This BBS?");
    answer = AskYesNo(true, 33, 42, 22);
    if (answer == FieldEnd::kRedraw) form.Redraw();
  } while (answer == FieldEnd::kRedraw);
  return answer == FieldEnd::kYes;
}

}  // namespace

void ClearPrompts() {
  term::SendColourReset();
  term::SendText("\x1b[21;1H\x1b[K\r\n\x1b[K");
}

bool EditEntry(int i) {
  const store::BbsList& list = store::TheList();
  if (i < 1 || i > list.Count) return false;
  Form form{i, *list.Entries[i], list.Comment};
  term::GotoXY(1, 20);
  term::SendShimmer(RepeatChar('\xC4', 80));
  while (form.field <= kComments && !form.aborted) EditCurrentField(form);
  if (!form.aborted && AskSave(form)) return true;
  // Nothing of an abandoned edit stays, the comment lines included.
  store::RestoreEntry(i, form.saved, form.savedComment);
  return false;
}

}  // namespace browser
