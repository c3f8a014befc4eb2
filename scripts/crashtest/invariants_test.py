"""The data folder checks of the crash test on folders built here: a good folder, the changes a
run's actions may make, and folders damaged the ways a kill in the middle of a write can leave
them (each must show exactly its one fault).

    python3 -m unittest discover -s scripts/crashtest -t scripts -p '*_test.py'
"""
import os
import struct
import tempfile
import unittest

from .invariants import (Allowed, check_folder, leftovers_not_cleared, read_folder, temporaries,
                         temporaries_of_more_than_one_run)


def item(name, target, icon, keys=("文件位置", "运行参数", "图标位置", "图标hash")):
    values = {"文件位置": target, "运行参数": "null", "图标位置": target, "图标hash": icon}
    return "[%s]\r\n" % name + "".join("%s=%s\r\n" % (k, values[k]) for k in keys)


PNG = b"\x89PNG\r\n\x1a\n" + b"\0\0\0\x0dIHDR" + bytes(17) + b"\0\0\0\0IEND\xaeB`\x82"
BMP = b"BM" + struct.pack("<I", 40) + bytes(34)
# One 16-pixel image of 8 bytes right after the directory.
ICO = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, 8, 22) + bytes(8)

NOTEPAD = item("记事本", r"C:\windows\notepad.exe", "aa11.png")
CMD = item("命令提示符", r"C:\windows\system32\cmd.exe", "bb22.ico")
FOLDER = item("Windows 文件夹", r"C:\windows", "cc33.bmp")
TASKS = item("任务管理器", r"C:\windows\system32\taskmgr.exe", "dd44.png")
DROPPED = item("图片1", r"Z:\tmp\图片1.png", "ee55.png")
SETTINGS = ("[类别数据]\r\n类别=常用#@#@#工具#@#@#\r\n上次打开=常用\r\n"
            "[窗口数据]\r\n左边=300\r\n顶边=200\r\n宽=318\r\n高=294\r\n")
REMINDERS = "每年每月每日8时30分#$#1 2 3 4 5 #$#早会#$##*#2030年1月2日3时4分#$##$#交报告#$##*#"


def good_folder():
    """A data folder as the launcher leaves it: names as on disk, contents as written (GBK)."""
    texts = {"data.s": SETTINGS, "常用.ini": NOTEPAD + CMD + FOLDER, "工具.ini": TASKS, "timedata.s": REMINDERS}
    files = {name: text.encode("gbk") for name, text in texts.items()}
    files.update({"aa11.png": PNG, "bb22.ico": ICO, "cc33.bmp": BMP, "dd44.png": PNG, "zub.s": b"\0"})
    return files


# Changes to the good folder, as functions of its files (name -> bytes) that change them in place.


def text(name, value):
    def change(files):
        files[name] = value.encode("gbk")
    return change


def replace(name, old, new):
    def change(files):
        data = files[name]
        old_bytes, new_bytes = old.encode("gbk"), new.encode("gbk")
        assert old_bytes in data, (name, old)
        files[name] = data.replace(old_bytes, new_bytes, 1)
    return change


def cut(name, before, inside=0):
    """The file ends right before the text `before` (or `inside` bytes into it)."""
    def change(files):
        at = files[name].index(before.encode("gbk"))
        files[name] = files[name][:at + inside]
    return change


def put(name, data):
    def change(files):
        files[name] = data
    return change


def remove(name):
    def change(files):
        del files[name]
    return change


def drop(files):
    """A dropped picture: its item after the others, its icon file beside them."""
    files["常用.ini"] += DROPPED.encode("gbk")
    files["ee55.png"] = PNG


def all_of(*changes):
    def change(files):
        for c in changes:
            c(files)
    return change


def allowing(**kinds):
    allowed = Allowed()
    for kind, count in kinds.items():
        allowed.note(kind, count)
    return allowed


class FolderCheckTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)

    def on_disk(self, files):
        """Writes the files into a new folder of the scratch folder, to be read back as the crash
        test does (the names are UTF-8 on disk, as Wine makes them)."""
        folder = tempfile.mkdtemp(dir=self.scratch.name)
        for file_name, data in files.items():
            with open(os.path.join(folder, file_name), "wb") as f:
                f.write(data)
        return folder

    def problems(self, change, allowed):
        before = read_folder(self.on_disk(good_folder()))
        after = good_folder()
        change(after)
        return check_folder(before, read_folder(self.on_disk(after)), allowed)

    def test_what_a_run_may_leave_passes(self):
        cases = [
            ("nothing changed", lambda files: None, Allowed()),
            ("a tab clicked", replace("data.s", "上次打开=常用", "上次打开=工具"), allowing(tab=1)),
            ("the window moved", replace("data.s", "左边=300\r\n顶边=200", "左边=412\r\n顶边=96"),
             allowing(move=1)),
            ("a file dropped", drop, allowing(drop=1, dropped=1)),
            ("items swapped", text("常用.ini", CMD + NOTEPAD + FOLDER), allowing(reorder=1)),
            ("a dropped item moved to the front",
             all_of(drop, text("常用.ini", DROPPED + NOTEPAD + CMD + FOLDER)),
             allowing(drop=1, dropped=1, reorder=1)),
            ("an item renamed", replace("常用.ini", "[记事本]", "[renamed 1-1]"), allowing(rename=1, reorder=1)),
            ("a reminder added and its sound kept",
             all_of(replace("timedata.s", REMINDERS, REMINDERS + "每年每月每日9时0分#$#1 #$#站会#$##*#"),
                    replace("data.s", "上次打开=常用\r\n", "上次打开=常用\r\n提醒音=1\r\n")),
             allowing(reminder=1)),
            ("a write's temporary file beside its target", put("常用.ini.~41-3.tmp", b"[\xbc\xc7"), Allowed()),
            ("a drop whose item was never written: the icon file alone", put("ee55.png", PNG),
             allowing(drop=1, dropped=1)),
        ]
        for name, change, allowed in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(change, allowed), [])

    def test_each_fault_is_found_alone(self):
        dropped = allowing(drop=1, dropped=1)
        nothing = Allowed()
        # name, change, what the run did, the file at fault, words of its one problem
        cases = [
            ("a zero byte in a line", replace("data.s", "类别=常用", "类别=\0常用"), allowing(tab=1),
             "data.s", "zero byte"),
            ("an item section cut in two at a line end", cut("常用.ini", "图标位置=C:\\windows\r\n"), nothing,
             "常用.ini", "the item [Windows 文件夹] is not whole"),
            ("the last line cut short", cut("常用.ini", "cc33.bmp", 2), nothing,
             "常用.ini", "the last line has no line end"),
            ("the file cut inside a Chinese character", cut("工具.ini", "管理器", 1), nothing,
             "工具.ini", "not GBK text"),
            ("a line ending without its \\r", replace("常用.ini", "运行参数=null\r\n", "运行参数=null\n"), nothing,
             "常用.ini", "stray line break"),
            ("a line that is neither header nor key", replace("工具.ini", "运行参数=null", "运行参数"), nothing,
             "工具.ini", "neither a section header nor a key"),
            ("\"图标hash\" not the last key",
             text("工具.ini", item("任务管理器", r"C:\windows\system32\taskmgr.exe", "dd44.png",
                                   ("文件位置", "运行参数", "图标hash", "图标位置"))), nothing,
             "工具.ini", "the item [任务管理器] is not whole"),
            ("a key no item has", replace("工具.ini", "[任务管理器]\r\n", "[任务管理器]\r\n热键=1\r\n"), nothing,
             "工具.ini", "has keys"),
            ("an item there twice", put("工具.ini", (TASKS + TASKS).encode("gbk")), nothing,
             "工具.ini", "there twice"),
            ("a dropped item whose icon file is missing", all_of(drop, remove("ee55.png")), dropped,
             "常用.ini", "refers to the icon file 'ee55.png', which is missing"),
            ("a dropped icon file cut short", all_of(drop, put("ee55.png", PNG[:-6])), dropped,
             "ee55.png", "not a whole picture: the PNG does not end with its IEND chunk"),
            ("an icon file that is empty", all_of(drop, put("ee55.png", b"")), dropped,
             "ee55.png", "not a whole picture: empty"),
            ("an old icon file rewritten", put("bb22.ico", ICO[:-1] + b"\1"), nothing,
             "bb22.ico", "the icon file was rewritten"),
            ("an icon file gone", remove("aa11.png"), nothing, "aa11.png", "the file is gone"),
            ("an item lost", text("常用.ini", NOTEPAD + FOLDER), nothing, "常用.ini", "[命令提示符] was lost"),
            ("items swapped with no move done", text("常用.ini", CMD + NOTEPAD + FOLDER), dropped,
             "常用.ini", "changed their order"),
            ("a dropped item before the old ones", all_of(drop, text("常用.ini", NOTEPAD + DROPPED + CMD + FOLDER)),
             dropped, "常用.ini", "changed their order"),
            ("an item with no drop", drop, nothing, "常用.ini", "1 items appeared: 图片1"),
            ("a setting gone", replace("data.s", "宽=318\r\n", ""), allowing(tab=1, reminder=1),
             "data.s", "[窗口数据] 宽 is gone"),
            ("the tab stored with no tab clicked", replace("data.s", "上次打开=常用", "上次打开=工具"),
             allowing(move=1), "data.s", "[类别数据] 上次打开 changed"),
            ("a setting appeared", replace("data.s", "高=294\r\n", "高=294\r\n透明=1\r\n"), allowing(move=1),
             "data.s", "[窗口数据] 透明 appeared"),
            ("a reminder record cut short", cut("timedata.s", "交报告", 2), allowing(reminder=1),
             "timedata.s", "cut short"),
            ("a reminder record with a field missing",
             replace("timedata.s", "#$##$#交报告", "#$#交报告"), allowing(reminder=1),
             "timedata.s", "record 2 is not whole"),
            ("a reminder with no reminder added",
             replace("timedata.s", REMINDERS, REMINDERS + "每年每月每日9时0分#$#1 #$#站会#$##*#"), nothing,
             "timedata.s", "1 reminders appeared"),
            ("a reminder lost", put("timedata.s", "每年每月每日8时30分#$#1 2 3 4 5 #$#早会#$##*#".encode("gbk")),
             allowing(reminder=1), "timedata.s", "the reminders that were there changed"),
            ("a file that is not the launcher's to write", put("zub.s", b""), nothing,
             "zub.s", "should not have changed"),
        ]
        for name, change, allowed, file_name, words in cases:
            with self.subTest(name):
                problems = self.problems(change, allowed)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(file_name + ": "), problems)
                self.assertIn(words, problems[0])

    def test_a_changed_item_is_lost_and_its_new_form_appeared(self):
        # Items are matched by their whole sections: a changed one shows as both.
        cases = [
            ("a value changed", replace("常用.ini", r"C:\windows" + "\r\n", r"C:\temp" + "\r\n"), Allowed(),
             "Windows 文件夹"),
            ("renamed with no rename done", replace("常用.ini", "[Windows 文件夹]", "[文件夹]"), allowing(reorder=1),
             "文件夹"),
        ]
        for name, change, allowed, appeared in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(change, allowed),
                                 ["常用.ini: the item [Windows 文件夹] was lost or changed",
                                  "常用.ini: 1 items appeared: " + appeared])

    def test_bmp_and_icon_files_cut_short(self):
        cases = [
            ("bmp", BMP[:-4], "the BMP says 40 bytes, the file has 36"),
            ("bmp", b"BM\0", "no BMP header"),
            ("ico", ICO[:-1], "its images reach byte 30 of 29"),
            ("ico", ICO[:10], "no icon directory"),
        ]
        for ext, data, words in cases:
            with self.subTest(ext=ext, words=words):
                name = "ff66." + ext
                problems = self.problems(all_of(drop, put(name, data)), allowing(drop=1, dropped=1))
                self.assertEqual(problems, ["%s: not a whole picture: %s" % (name, words)])


class TemporaryFilesTest(unittest.TestCase):
    def test_temporaries_are_the_names_of_whole_file_writes(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("data.s.~41-1.tmp", "常用.ini.~41-12.tmp", "data.s.~41.tmp", "data.s.tmp",
                         "notes.~4-1.tmp.txt", "data.s"):
                open(os.path.join(folder, name), "wb").close()
            self.assertEqual(temporaries(folder), ["data.s.~41-1.tmp", "常用.ini.~41-12.tmp"])

    def test_a_kill_leaves_temporaries_of_its_own_run_only(self):
        self.assertIsNone(temporaries_of_more_than_one_run([]))
        self.assertIsNone(temporaries_of_more_than_one_run(["data.s.~41-1.tmp", "常用.ini.~41-2.tmp"]))
        problem = temporaries_of_more_than_one_run(["data.s.~41-1.tmp", "常用.ini.~57-1.tmp"])
        self.assertIn("more than one run", problem)

    def test_a_start_clears_what_earlier_runs_left(self):
        pending = {"data.s.~41-1.tmp", "常用.ini.~38-4.tmp"}
        self.assertIsNone(leftovers_not_cleared(pending, []))
        # The new run's own write under way is no leftover.
        self.assertIsNone(leftovers_not_cleared(pending, ["data.s.~57-1.tmp"]))
        self.assertEqual(leftovers_not_cleared(pending, ["data.s", "常用.ini.~38-4.tmp", "data.s.~57-1.tmp"]),
                         "the start left earlier runs' temporary files: 常用.ini.~38-4.tmp")


if __name__ == "__main__":
    unittest.main()
