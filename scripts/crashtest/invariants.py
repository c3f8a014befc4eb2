"""What a killed launcher may leave in its data folder, and the checks of a folder against the
picture taken before the run.

Every INI-style file (data.s, the category files) is GBK text of whole "\\r\\n" lines, each a
section header or a key, and timedata.s a list of whole records. Every file holds its content
from before the run, or a complete content that the run's actions can explain (Allowed): every
section and key they do not touch is still there with its value, an item section keeps its keys
with "图标hash" last, a new icon file is a whole picture and every item refers to an icon file
that exists. The temporary files of whole-file writes come from the killed run only, and are
gone once the next run has started.
"""
import os
import re
import struct

# The form in which whole-file writes name their temporary file (platform/temporary_files.h).
TEMPORARY = re.compile(r"^.+\.~([0-9]+)-([0-9]+)\.tmp$")
ITEM_KEYS = ("文件位置", "运行参数", "图标位置", "图标hash")
GEOMETRY_KEYS = ("左边", "顶边", "宽", "高")


def gbk(text):
    return text.encode("gbk")


def parse_ini(data):
    """The sections of an INI file as [(name, [(key, value), ...]), ...] and what is wrong with
    its form (empty when it is a whole file as the launcher writes them)."""
    try:
        text = data.decode("gbk")
    except UnicodeDecodeError as e:
        return [], ["not GBK text (%s at byte %d)" % (e.reason, e.start)]
    problems = []
    if text and not text.endswith("\r\n"):
        problems.append("the last line has no line end: %r" % text[-40:])
    lines = text.split("\r\n")
    if text.endswith("\r\n") or not text:
        lines.pop()
    sections = []
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line or "\0" in line:
            problems.append("line %d holds a stray line break or zero byte: %r" % (number, line))
        elif line.startswith("[") and line.endswith("]"):
            sections.append((line[1:-1], []))
        elif "=" in line and line.index("=") > 0 and sections:
            key, value = line.split("=", 1)
            sections[-1][1].append((key, value))
        else:
            problems.append("line %d is neither a section header nor a key: %r" % (number, line))
    return sections, problems


def key_map(sections):
    """(section, key) in lower case -> value, as the profile functions find them."""
    found = {}
    for name, keys in sections:
        for key, value in keys:
            found.setdefault((name.lower(), key.lower()), value)
    return found


def picture_problem(name, data):
    """Why an icon file is not a whole picture; None when it is."""
    ext = name.rsplit(".", 1)[-1].lower()
    if not data:
        return "empty"
    if ext == "png":
        if not data.startswith(b"\x89PNG\r\n\x1a\n"):
            return "no PNG signature"
        if not data.endswith(b"IEND\xaeB`\x82"):
            return "the PNG does not end with its IEND chunk"
        return None
    if ext == "bmp":
        if len(data) < 14 or data[:2] != b"BM":
            return "no BMP header"
        size = struct.unpack_from("<I", data, 2)[0]
        return None if size == len(data) else "the BMP says %d bytes, the file has %d" % (size, len(data))
    if ext == "ico":
        if len(data) < 6:
            return "shorter than an icon header"
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        if reserved != 0 or kind != 1 or count == 0 or 6 + 16 * count > len(data):
            return "no icon directory"
        end = 0
        for i in range(count):
            size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
            end = max(end, offset + size)
        return None if end <= len(data) else "its images reach byte %d of %d" % (end, len(data))
    return None


def reminder_records(data):
    """The records of timedata.s, and what is wrong with the file's form."""
    try:
        text = data.decode("gbk")
    except UnicodeDecodeError as e:
        return [], ["not GBK text (%s at byte %d)" % (e.reason, e.start)]
    if text and not text.endswith("#*#"):
        return [], ["the last record is cut short: %r" % text[-40:]]
    records = text.split("#*#")[:-1] if text else []
    problems = ["record %d is not whole: %r" % (i + 1, r) for i, r in enumerate(records)
                if r.count("#$#") != 3 or not r.endswith("#$#")]
    return records, problems


class Allowed:
    """What the actions tried in one run may have changed."""

    def __init__(self):
        self.kinds = {}

    def note(self, kind, count=1):
        self.kinds[kind] = self.kinds.get(kind, 0) + count

    def has(self, kind):
        return self.kinds.get(kind, 0) > 0

    def settings_keys(self):
        keys = set()
        if self.has("tab"):
            keys.add(("类别数据", "上次打开"))
        if self.has("move"):
            keys.update(("窗口数据", k) for k in GEOMETRY_KEYS)
        if self.has("reminder"):
            keys.add(("类别数据", "提醒音"))
        return keys


def check_settings(before, after, allowed):
    sections, problems = parse_ini(after)
    if problems:
        return problems
    old, new = key_map(parse_ini(before)[0]) if before is not None else {}, key_map(sections)
    free = allowed.settings_keys()
    for key, value in old.items():
        if key in free:
            continue
        if key not in new:
            problems.append("[%s] %s is gone" % key)
        elif new[key] != value:
            problems.append("[%s] %s changed from %r to %r" % (key + (value, new[key])))
    for key in new:
        if key not in old and key not in free:
            problems.append("[%s] %s appeared" % key)
    return problems


def check_category(before, after, allowed, data_files):
    sections, problems = parse_ini(after)
    if problems:
        return problems
    seen = set()
    for section, keys in sections:
        names = [k for k, _ in keys]
        if section.lower() in seen:
            problems.append("the item [%s] is there twice" % section)
        seen.add(section.lower())
        if not names or names[-1] != "图标hash" or "文件位置" not in names:
            problems.append("the item [%s] is not whole: keys %s" % (section, " ".join(names)))
        if len(set(names)) != len(names) or not set(names) <= set(ITEM_KEYS):
            problems.append("the item [%s] has keys %s" % (section, " ".join(names)))
    if problems:
        return problems

    old = parse_ini(before)[0] if before is not None else []
    unmatched = list(range(len(sections)))
    matched = {}  # position before -> position after
    lost = []
    by_name = {s[0]: i for i, s in enumerate(sections)}
    for j, (section, keys) in enumerate(old):
        i = by_name.get(section)
        if i is not None and i in unmatched and sections[i][1] == keys:
            unmatched.remove(i)
            matched[j] = i
        else:
            lost.append(j)
    renamed = 0
    for j in lost:
        section, keys = old[j]
        twin = [i for i in unmatched if sections[i][1] == keys and sections[i][0] != section]
        if not twin or renamed >= allowed.kinds.get("rename", 0):
            problems.append("the item [%s] was lost or changed" % section)
            continue
        renamed += 1
        unmatched.remove(twin[0])
        matched[j] = twin[0]
    order = [matched[j] for j in sorted(matched)]
    added = len(unmatched)
    if added > allowed.kinds.get("dropped", 0):
        problems.append("%d items appeared: %s" % (added, ", ".join(sections[i][0] for i in unmatched)))
    # Without a move or swap, the items keep their order and new ones come after them.
    in_order = order == sorted(order) and not (order and added and min(unmatched) < max(order))
    if not in_order and not allowed.has("reorder"):
        problems.append("the items changed their order")
    for section, keys in sections:
        icon = dict(keys)["图标hash"]
        if icon not in data_files:
            problems.append("the item [%s] refers to the icon file %r, which is missing" % (section, icon))
    return problems


def check_reminders(before, after, allowed):
    records, problems = reminder_records(after)
    if problems:
        return problems
    old = reminder_records(before)[0] if before is not None else []
    if records[:len(old)] != old:
        return ["the reminders that were there changed"]
    if len(records) > len(old) and not allowed.has("reminder"):
        return ["%d reminders appeared" % (len(records) - len(old))]
    return []


def check_folder(before, after, allowed):
    """Every problem of the data folder `after` (name -> bytes) against `before`."""
    problems = []
    for name in sorted(set(before) | set(after)):
        if TEMPORARY.match(name):
            continue
        old, new = before.get(name), after.get(name)
        if new is None:
            if old is not None:
                problems.append("%s: the file is gone" % name)
            continue
        if old == new:
            continue
        lower = name.lower()
        if lower == "data.s":
            found = check_settings(old, new, allowed)
        elif lower.endswith(".ini"):
            found = check_category(old, new, allowed, after)
        elif lower == "timedata.s":
            found = check_reminders(old, new, allowed)
        elif lower.rsplit(".", 1)[-1] in ("png", "ico", "bmp"):
            found = ["the icon file was rewritten"] if old is not None else []
            why = picture_problem(name, new)
            if why:
                found.append("not a whole picture: " + why)
        else:
            found = ["a file the launcher should not have changed (%d bytes)" % len(new)]
        problems.extend("%s: %s" % (name, p) for p in found)
    return problems


def read_folder(folder):
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if TEMPORARY.match(n))


def temporaries_of_more_than_one_run(left):
    """The problem with the temporary files a kill left (names, those of earlier runs already
    taken out): all of them must come from the one process killed. None when they do."""
    if len({TEMPORARY.match(n).group(1) for n in left}) > 1:
        return "temporary files of more than one run: " + ", ".join(left)
    return None


def leftovers_not_cleared(pending, present):
    """The problem once a start has shown its window: the temporary files earlier runs left
    (`pending`) must be gone from the names `present`. None when they are."""
    still = set(pending) & set(present)
    if still:
        return "the start left earlier runs' temporary files: " + ", ".join(sorted(still))
    return None
