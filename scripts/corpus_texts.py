"""The labelled certificates and cover letters of corpus/ (see their READMEs): checks each
file and gives its text as it would be pasted. scripts/check-corpus runs it with the ads."""
import re

CERTIFICATE_LANGS = {"de", "fr", "it", "en"}
LETTER_LANGS = {"de", "fr", "it"}
CERTIFICATE_LAYOUTS = {"plain", "pdf", "scan", "one-line"}
LETTER_LAYOUTS = {"plain", "pdf", "one-line"}
KINDS = {".cert": {"certificate", "family"}, ".letter": {"letter", "family"}}

WORK_ROWS = {"stets-vollsten": 6, "jederzeit-vollsten": 6, "immer-vollsten": 6, "stets-vollen": 5, "vollsten": 5,
             "vollen": 4, "stets-zufriedenheit": 4, "grossen-ganzen": 2, "zufriedenheit": 3}
CONDUCT_ROWS = {"stets-vorbildlich": 6, "vorbildlich": 5, "stets-einwandfrei": 6, "einwandfrei": 5, "korrekt": 3}
FORMS = ("limited", "negated")
PERSONS = ("superiors", "colleagues", "customers")
CLOSINGS = {"thanks", "wishes", "warm"}

# The rules of each letter language, and those of a single character, which no label names.
RULE_COUNTS = {"de": 32, "fr": 21, "it": 19}
CHARACTER_RULES = {"de": {18, 31}, "fr": {12, 20}, "it": {11, 19}}
ROW = re.compile(r"(de|fr|it)-([1-9][0-9]?)")
SWITCH = re.compile(r"@\{([^{}]*)\} ")
MARK_PREFIX = re.compile(r"((?:de|fr|it)-[0-9]+): ")
SENTENCE_END = ".!?:;"


def read(path):
    lines = path.read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    try:
        cut = lines.index("---")
    except ValueError:
        return None, None, "no line '---' below the header"
    header = {}
    for line in lines[:cut]:
        m = re.fullmatch(r"# ([a-z]+): (.*)", line)
        if not m:
            return None, None, f"header line not of the form '# key: value': {line!r}"
        header[m.group(1)] = m.group(2).strip()
    return header, lines[cut + 1:], None


def certificate_label_fault(label):
    words = label.split(" ")
    head, rest = words[0], words[1:]
    if head in ("none", "furniture", "page"):
        return None if not rest else f"{head} takes nothing after it"
    if head == "closing":
        return None if len(rest) == 1 and rest[0] in CLOSINGS else "closing takes one of thanks, wishes, warm"
    if head not in ("work", "conduct"):
        return f"unknown label {label!r}"
    rows = WORK_ROWS if head == "work" else CONDUCT_ROWS
    if not rest or rest[0] not in rows:
        return f"{head} takes a row of its table first: {', '.join(rows)}"
    rest = rest[1:]
    if rest and rest[0] in FORMS:
        rest = rest[1:]
    if head == "conduct":
        persons = [word for word in rest if word in PERSONS]
        if persons != [p for p in PERSONS if p in persons] or len(set(persons)) != len(persons):
            return "the persons stand once each, in the order superiors, colleagues, customers"
        rest = [word for word in rest if word not in PERSONS]
    if rest:
        return f"unexpected words after the row: {' '.join(rest)}"
    return None


def letter_rows(label, lang):
    """The rows of a letter label, and a fault."""
    words = label.split(" ")
    if words == ["none"]:
        return [], None
    if words[0] == "near":
        words = words[1:]
        if len(words) != 1:
            return [], "near takes one row"
    if not 1 <= len(words) <= 2 or len(set(words)) != len(words):
        return [], f"unknown label {label!r}"
    for word in words:
        m = ROW.fullmatch(word)
        if not m:
            return [], f"unknown label {label!r}"
        row_lang, number = m.group(1), int(m.group(2))
        if row_lang != lang:
            return [], f"row {word} of another language than the letter's {lang}"
        if number > RULE_COUNTS[row_lang]:
            return [], f"the {row_lang} table has no rule {number}"
        if number in CHARACTER_RULES[row_lang]:
            return [], f"{word} is found by its character alone and is never a label"
    return ([] if label.startswith("near ") else words), None


def segments(body):
    """The labelled pieces of the body: (line number, label, text) for each line, split where
    `@{label} ` switches to another label; empty lines are (number, None, "")."""
    pieces = []
    for number, line in enumerate(body, 1):
        if line == "":
            pieces.append((number, None, ""))
            continue
        label, sep, text = line.partition(" | ")
        if not sep:
            if line.endswith(" |"):
                label, text = line[:-2], ""
            else:
                pieces.append((number, "", line))
                continue
        # A switch: the text before it keeps the line's label.
        at = 0
        for m in SWITCH.finditer(text):
            if m.start() > 0 and text[m.start() - 1] == "@":
                continue
            pieces.append((number, label, text[at:m.start()].rstrip(" ")))
            label = m.group(1)
            at = m.end()
        pieces.append((number, label, text[at:]))
    return pieces


def unescape(text):
    return text.replace("@@{", "@{").replace("[[", "[").replace("]]", "]")


def strip_letter_marks(text, open_marks, faults, number):
    """The letter's own text of a piece, with the marks that open and close in it; open_marks
    is the stack of marks still open, each [row or None, closed yet]."""
    out = []
    closed = []
    i = 0
    while i < len(text):
        two = text[i:i + 2]
        if two in ("[[", "]]"):
            out.append(text[i])
            i += 2
            continue
        if text.startswith("@@{", i):
            out.append("@{")
            i += 3
            continue
        c = text[i]
        if c == "[":
            m = MARK_PREFIX.match(text, i + 1)
            row = m.group(1) if m else None
            if open_marks and (row is None or open_marks[-1] is None):
                faults.append(f"line {number}: a mark inside a mark; only marks that name their rows may nest")
            open_marks.append(row)
            i = m.end() if m else i + 1
            continue
        if c == "]":
            if not open_marks:
                faults.append(f"line {number}: ] without its opening mark")
            else:
                closed.append(open_marks.pop())
            i += 1
            continue
        out.append(c)
        i += 1
    return "".join(out), closed


def check_text(path, ids):
    """The faults of one certificate or letter file, and its header."""
    suffix = path.suffix
    header, body, fault = read(path)
    if fault:
        return [fault], None
    faults = []
    kinds = KINDS[suffix]
    langs = CERTIFICATE_LANGS if suffix == ".cert" else LETTER_LANGS
    layouts = CERTIFICATE_LAYOUTS if suffix == ".cert" else LETTER_LAYOUTS
    keys = {"kind", "lang", "layout", "family", "note"} | ({"grade", "warm"} if suffix == ".cert" else set())
    for key in header:
        if key not in keys:
            faults.append(f"unknown header key {key}")
    for key in ("kind", "lang", "layout"):
        if not header.get(key):
            faults.append(f"header has no {key}")
    kind = header.get("kind")
    if kind and kind not in kinds:
        faults.append(f"unknown kind {kind}")
    lang = header.get("lang", "")
    if lang and lang not in langs:
        faults.append(f"unknown lang {lang}")
    for layout in filter(None, (x.strip() for x in header.get("layout", "").split(","))):
        if layout not in layouts:
            faults.append(f"unknown layout {layout}")
    if suffix == ".cert":
        if kind == "certificate":
            grade = header.get("grade")
            if grade is None or (grade != "-" and grade not in {"1", "2", "3", "4", "5", "6"}):
                faults.append("a certificate's header has grade 1 to 6 or -")
            if header.get("warm") not in ("yes", "no"):
                faults.append("a certificate's header has warm yes or no")
        elif "grade" in header or "warm" in header:
            faults.append("only a certificate's header has grade and warm")
    if path.stem in ids:
        faults.append(f"id {path.stem} stands twice")
    ids.add(path.stem)

    pieces = segments(body)
    open_marks = []
    # The marks of the sentence now being read, and its label.
    marks_of_run = []
    run_label = None
    run_start = 0
    previous_text = None

    def end_run():
        if run_label is None or suffix != ".letter":
            return
        rows, _ = letter_rows(run_label, lang)
        if open_marks:
            return
        if not rows and marks_of_run:
            faults.append(f"line {run_start}: a mark in a sentence labelled {run_label}")
        elif rows and not marks_of_run:
            faults.append(f"line {run_start}: no mark of the words that carry {run_label}")
        elif len(rows) == 2 and sorted(marks_of_run, key=str) != sorted(rows):
            faults.append(f"line {run_start}: a sentence of two rows holds one mark for each, named by its row")
        elif len(rows) == 1 and any(m not in (None, rows[0]) for m in marks_of_run):
            faults.append(f"line {run_start}: a mark names another row than {rows[0]}")

    for number, label, text in pieces:
        if label is None:
            continue
        if label == "":
            faults.append(f"line {number}: no ' | ' after the label")
            continue
        if suffix == ".cert":
            label_fault = certificate_label_fault(label)
            if label_fault:
                faults.append(f"line {number}: {label_fault}")
                continue
            if label == "page" and text:
                faults.append(f"line {number}: page has no text")
            if lang != "de" and label.split(" ")[0] not in ("none", "furniture", "page"):
                faults.append(f"line {number}: every sentence of a text in {lang} is none")
            if label in ("furniture", "page"):
                continue
            if previous_text is not None and previous_text[1] != label and text[:1].islower() \
                    and previous_text[0][-1:] not in SENTENCE_END:
                faults.append(f"line {number}: the sentence of the line before goes on here with another label")
            previous_text = (text, label)
            continue
        rows, label_fault = letter_rows(label, lang)
        if label_fault:
            faults.append(f"line {number}: {label_fault}")
            continue
        own, closed = strip_letter_marks(text, open_marks, faults, number)
        # A sentence ends at a line that ends in a sentence's mark, or where the label changes.
        if label != run_label:
            end_run()
            run_label, run_start, marks_of_run = label, number, []
        marks_of_run.extend(closed)
        if own.rstrip()[-1:] in ".!?" and not open_marks and kind == "family":
            end_run()
            run_label, marks_of_run = None, []
    end_run()
    if open_marks:
        faults.append("a mark is not closed")
    return faults, header


def text_of(path):
    """The certificate or letter as it would be pasted: labels and marks taken out, a page break
    as a form feed."""
    header, body, fault = read(path)
    if fault:
        raise SystemExit(f"{path}: {fault}")
    lines = []
    # A PDF's text layer puts the form feed right before the first line of the next page.
    page_break = ""
    for number, label, text in segments(body):
        if label == "page":
            page_break = "\f"
            continue
        if label is None:
            text = ""
        if path.suffix == ".letter":
            text, _ = strip_letter_marks(text, [], [], number)
        else:
            text = unescape(text)
        if lines and lines[-1][0] == number:
            lines[-1] = (number, lines[-1][1] + " " + text)
        else:
            lines.append((number, page_break + text))
            page_break = ""
    return "\n".join(text for _, text in lines) + page_break


def stats(path, counts):
    """Adds the file's counts by kind, language and layout, and its lines by label."""
    header, body, fault = read(path)
    if fault:
        return
    area = "certificate" if path.suffix == ".cert" else "letter"
    for key in ("kind", "lang"):
        counts[(area, key, header.get(key, "?"))] = counts.get((area, key, header.get(key, "?")), 0) + 1
    for layout in header.get("layout", "").split(","):
        counts[(area, "layout", layout.strip())] = counts.get((area, "layout", layout.strip()), 0) + 1
    for _, label, text in segments(body):
        if not label or label == "page":
            continue
        words = label.split(" ")
        if path.suffix == ".cert":
            name = " ".join(w for w in words if w not in PERSONS)
        else:
            name = label
        counts[(area, "label", name)] = counts.get((area, "label", name), 0) + 1
