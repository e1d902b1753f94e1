#!/usr/bin/python3
# Remakes the workbook fixtures of test_tarir_import.cpp in this folder, and the seed
# corpora of the fuzz targets tarir_xls and tarir_xlsx (fuzz/corpus/) from them. Run with
# Debian's python3 (python3-openpyxl, python3-xlwt); gcc and libxlsxwriter make the
# libxlsxwriter file; LibreOffice (soffice), where installed, remakes the files it
# writes (they are committed, as test machines may lack it).
#
# The "sample" files of every writer hold the same table under a header row:
#   A        B         C
#   no.      volume    value       <- header, skipped
#   x        0         30          (numbers)
#   y        10        45
#   z        20.0      "60"        (a float that is integral; text)
#   w        " 30 "    "\t75\n"    (texts with blanks and control characters)
#   (B6 and C6 empty: the table ends)
#   v        40        90          (after the gap: not read)
# so each reads as the rows (0,30) (10,45) (20,60) (30,75).
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)

HEADER = ["no.", "volume", "value"]
SAMPLE = [["x", 0, 30], ["y", 10, 45], ["z", 20.0, "60"], ["w", " 30 ", "\t75\n"], [None, None, None], ["v", 40, 90]]
LONG = [[i, i * 10, 100 + i] for i in range(1, 201)]  # 200 rows: more than the sensor keeps


def openpyxl_files():
    import openpyxl

    def save(name, rows):
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.append(HEADER)
        for r in rows:
            ws.append(r)
        # A second sheet that must not be read.
        wb.create_sheet("other").append(["a", 999, 999])
        wb.save(name)

    save("openpyxl_sample.xlsx", SAMPLE)
    save("openpyxl_long.xlsx", LONG)
    save("openpyxl_header_only.xlsx", [])


def xlwt_files():
    import xlwt

    def save(name, rows):
        wb = xlwt.Workbook()
        ws = wb.add_sheet("tarir")
        for c, v in enumerate(HEADER):
            ws.write(0, c, v)
        for r, row in enumerate(rows, start=1):
            for c, v in enumerate(row):
                if v is not None:
                    ws.write(r, c, v)
        wb.add_sheet("other").write(1, 1, 999)
        wb.save(name)

    save("xlwt_sample.xls", SAMPLE)
    save("xlwt_long.xls", LONG)
    save("xlwt_header_only.xls", [])


# ---------------------------------------------------------------- hand-made .xlsx

CT = '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'


def package(name, parts):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts:
            z.writestr(part, text)


def inline_xlsx():
    # Inline strings, prefixed elements (x:), the workbook named by the package's
    # relationships at a place of its own, an absolute sheet target, rows and cells
    # without references, a rich inline string with a phonetic run, a formula's cached
    # value, a boolean in column A.
    ns = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    rels_ns = 'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"'
    sheet = (
        '<?xml version="1.0" encoding="UTF-8"?><x:worksheet %s><x:sheetData>'
        '<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>no.</x:t></x:is></x:c>'
        '<x:c r="B1" t="inlineStr"><x:is><x:t>volume</x:t></x:is></x:c></x:row>'
        '<x:row><x:c t="b"><x:v>1</x:v></x:c><x:c><x:v>0</x:v></x:c><x:c t="n"><x:v>30</x:v></x:c></x:row>'
        '<x:row r="3"><x:c r="B3"><x:f>5*2</x:f><x:v>10</x:v></x:c><x:c r="C3" t="inlineStr"><x:is>'
        '<x:r><x:t>4</x:t></x:r><x:rPh sb="0" eb="1"><x:t>9</x:t></x:rPh><x:r><x:t>5</x:t></x:r></x:is></x:c></x:row>'
        '<x:row><x:c r="B4"><x:v>20.0</x:v></x:c><x:c t="str"><x:f>"60"</x:f><x:v>60</x:v></x:c></x:row>'
        '<x:row r="5"><x:c r="B5" t="inlineStr"><x:is><x:t xml:space="preserve"> 30 </x:t></x:is></x:c>'
        '<x:c r="C5" t="inlineStr"><x:is><x:t xml:space="preserve">&#9;75&#10;</x:t></x:is></x:c></x:row>'
        '<x:row r="7"><x:c r="B7"><x:v>40</x:v></x:c><x:c r="C7"><x:v>90</x:v></x:c></x:row>'
        '</x:sheetData></x:worksheet>' % ns)
    package("inline_abs.xlsx", [
        ("[Content_Types].xml", CT),
        ("_rels/.rels", '<Relationships %s><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
                        'officeDocument/2006/relationships/officeDocument" Target="book/wb.xml"/></Relationships>' % rels_ns),
        ("book/wb.xml", '<x:workbook %s><x:sheets><x:sheet name="t" sheetId="1" r:id="rId7"/>'
                        '<x:sheet name="u" sheetId="2" r:id="rId8"/></x:sheets></x:workbook>' % ns),
        ("book/_rels/wb.xml.rels", '<Relationships %s>'
         '<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/s/other.xml"/>'
         '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/s/first.xml"/>'
         '</Relationships>' % rels_ns),
        ("book/s/other.xml", '<x:worksheet %s><x:sheetData><x:row r="2"><x:c r="B2"><x:v>999</x:v></x:c>'
                             '<x:c r="C2"><x:v>999</x:v></x:c></x:row></x:sheetData></x:worksheet>' % ns),
        ("book/s/first.xml", sheet),
    ])


def strict_xlsx():
    # The strict namespaces, no package relationships (the workbook at xl/workbook.xml),
    # a sheet target with "./" and ".." steps, shared strings with rich runs and a
    # phonetic run, the first sheet listed after the second in the relationships.
    main = 'xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main" xmlns:rel="http://purl.oclc.org/ooxml/officeDocument/relationships"'
    rels_ns = 'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"'
    rel_type = "http://purl.oclc.org/ooxml/officeDocument/relationships/"
    sst = ('<sst %s count="5" uniqueCount="5"><si><t>volume</t></si><si><t>value</t></si>'
           '<si><r><t>6</t></r><rPh sb="0" eb="1"><t>X</t></rPh><r><rPr><b/></rPr><t>0</t></r></si>'
           '<si><t xml:space="preserve"> 30 </t></si><si><t xml:space="preserve">&#9;75&#10;</t></si></sst>' % main)
    sheet = ('<worksheet %s><sheetData>'
             '<row r="1"><c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>'
             '<row r="2"><c r="A2" t="e"><v>#N/A</v></c><c r="B2"><v>0</v></c><c r="C2"><v>3.0E1</v></c></row>'
             '<row r="3"><c r="B3"><v>10</v></c><c r="C3"><v>45</v></c></row>'
             '<row r="4"><c r="B4"><v>20</v></c><c r="C4" t="s"><v>2</v></c></row>'
             '<row r="5"><c r="B5" t="s"><v>3</v></c><c r="C5" t="s"><v>4</v></c></row>'
             '<row r="6"><c r="B6" t="s"><v>0</v></c></row>'
             '<row r="7"><c r="B7"><v>40</v></c><c r="C7"><v>90</v></c></row>'
             '</sheetData></worksheet>' % main)
    package("strict_shared.xlsx", [
        ("[Content_Types].xml", CT),
        ("xl/workbook.xml", '<workbook %s><sheets><sheet name="t" sheetId="1" rel:id="rId2"/>'
                            '<sheet name="u" sheetId="2" rel:id="rId1"/></sheets></workbook>' % main),
        ("xl/_rels/workbook.xml.rels", '<Relationships %s>'
         '<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet2.xml"/>'
         '<Relationship Id="rId2" Type="%sworksheet" Target="./sub/../worksheets/./sheet1.xml"/>'
         '<Relationship Id="rId3" Type="%ssharedStrings" Target="../xl/strings.xml"/>'
         '</Relationships>' % (rels_ns, rel_type, rel_type, rel_type)),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/worksheets/sheet2.xml", '<worksheet %s><sheetData><row r="2"><c r="B2"><v>999</v></c>'
                                     '<c r="C2"><v>999</v></c></row></sheetData></worksheet>' % main),
        ("xl/strings.xml", sst),
    ])


def refused_xlsx():
    main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    # A zip that is no workbook.
    package("zip_no_workbook.xlsx", [("readme.txt", "not a workbook\n")])
    # A workbook without sheets.
    package("no_sheet.xlsx", [("[Content_Types].xml", CT), ("xl/workbook.xml", '<workbook %s><sheets/></workbook>' % main)])
    # A sheet that unpacks to more than 32 MiB (a zip bomb): a few kilobytes packed.
    wb = ('<workbook %s xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
          '<sheets><sheet name="t" sheetId="1" r:id="rId1"/></sheets></workbook>' % main)
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
            'Target="worksheets/sheet1.xml"/></Relationships>')
    with zipfile.ZipFile("zip_bomb.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("xl/workbook.xml", wb)
        z.writestr("xl/_rels/workbook.xml.rels", rels)
        z.writestr("xl/worksheets/sheet1.xml", "<worksheet %s><sheetData>" % main + " " * (33 * 1024 * 1024))


# ---------------------------------------------------------------- libxlsxwriter

def xlsxwriter_source():
    # The sample table as calls of libxlsxwriter, and the second sheet.
    calls = []
    for r, row in enumerate([HEADER] + SAMPLE):
        for c, v in enumerate(row):
            if isinstance(v, str):
                calls.append('worksheet_write_string(ws, %d, %d, "%s", NULL);' % (r, c, v.encode("unicode_escape").decode()))
            elif v is not None:
                calls.append("worksheet_write_number(ws, %d, %d, %r, NULL);" % (r, c, float(v)))
    return """#include <xlsxwriter.h>
int main(void)
{
    lxw_workbook *wb = workbook_new("xlsxwriter_sample.xlsx");
    lxw_worksheet *ws = workbook_add_worksheet(wb, "tarir");
    %s
    worksheet_write_number(workbook_add_worksheet(wb, "other"), 1, 1, 999, NULL);
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}
""" % "\n    ".join(calls)


def xlsxwriter_file():
    compile_and_run(xlsxwriter_source(), "xlsxwriter")

# ---------------------------------------------------------------- password-protected

def encrypted_xls():
    # xlwt cannot encrypt: the xlwt sample with a FILEPASS record (XOR obfuscation,
    # key and verifier made up) where its WRITEACCESS record was, followed by a
    # shorter WRITEACCESS so the stream keeps its length. The record sits within the
    # stream's first sector, so the bytes are patched in place.
    with open("xlwt_sample.xls", "rb") as f:
        data = bytearray(f.read())
    at = data.find(b"\x5c\x00\x70\x00")  # WRITEACCESS, 112 bytes
    assert at > 0 and at // 512 == (at + 116) // 512
    filepass = b"\x2f\x00\x06\x00" + b"\x00\x00\x34\x12\x78\x56"
    rest = 116 - len(filepass) - 4
    data[at:at + 116] = filepass + b"\x5c\x00" + rest.to_bytes(2, "little") + b" " * rest
    with open("encrypted.xls", "wb") as f:
        f.write(data)


ENCRYPTED_XLSX_C = r'''
#include <gsf/gsf.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <string.h>
/* A password-protected .xlsx as its writers lay it out: a compound file with the
   streams EncryptionInfo and EncryptedPackage (the contents here are made up). */
static void stream(GsfOutfile *ole, const char *name, const char *text)
{
    GsfOutput *s = gsf_outfile_new_child(ole, name, FALSE);
    gsf_output_write(s, strlen(text), (const guint8 *)text);
    gsf_output_close(s);
    g_object_unref(s);
}
int main(void)
{
    gsf_init();
    GsfOutput *file = gsf_output_stdio_new("encrypted.xlsx", NULL);
    if (!file) return 1;
    GsfOutfile *ole = gsf_outfile_msole_new(file);
    stream(ole, "EncryptionInfo", "\x04\x00\x04\x00\x40\x00\x00\x00<encryption/>");
    stream(ole, "EncryptedPackage", "\x10\x00\x00\x00\x00\x00\x00\x00 not a zip at all");
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(file);
    return 0;
}
'''


def compile_and_run(source, package_name):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "w.c")
        exe = os.path.join(tmp, "w")
        with open(src, "w") as f:
            f.write(source)
        flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", package_name], text=True).split()
        subprocess.check_call(["gcc", src, "-o", exe] + flags)
        subprocess.check_call([exe])


def encrypted_xlsx():
    compile_and_run(ENCRYPTED_XLSX_C, "libgsf-1")


# ---------------------------------------------------------------- LibreOffice

def libreoffice_files():
    if not shutil.which("soffice"):
        print("soffice not found: the LibreOffice files are kept as they are", file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as tmp:
        csv = os.path.join(tmp, "libreoffice_sample.csv")
        with open(csv, "w") as f:
            f.write("no.;volume;value\nx;0;30\ny;10;45\nz;20;60\nw;30;75\n;;\nv;40;90\n")
        profile = "-env:UserInstallation=file://" + os.path.join(tmp, "profile")
        csv_filter = "Text - txt - csv (StarCalc):59,34,76,1"
        for fmt in ("xls", "xlsx"):
            subprocess.check_call(["soffice", profile, "--headless", "--infilter=" + csv_filter,
                                   "--convert-to", fmt, "--outdir", HERE, csv], stdout=subprocess.DEVNULL)


# ---------------------------------------------------------------- cells that are no plain number

# A table whose cells are formulas, and copies with one cell that holds no number.
# LibreOffice stores every formula's result; openpyxl stores none.
FODS_HEAD = ('<?xml version="1.0" encoding="UTF-8"?><office:document '
             'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
             'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
             'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
             'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
             'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>'
             '<table:table table:name="tarir">')
FODS_TAIL = '</table:table></office:spreadsheet></office:body></office:document>'


def fods_cell(v):
    if v is None:
        return '<table:table-cell/>'
    if isinstance(v, bool):
        return '<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>' % str(v).lower()
    if isinstance(v, str) and v.startswith("="):
        return '<table:table-cell table:formula="of:%s"/>' % v
    if isinstance(v, str):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % v
    return '<table:table-cell office:value-type="float" office:value="%s"/>' % v


# The sample table as formulas: (0, 30) (10, 45) (20, 60) (30, 75).
FORMULAS = [[None, 0, 30], [None, "=[.B2]+10", "=[.C2]+15"], [None, "=[.B3]+10", "=[.C3]+15"],
            [None, "=[.B4]+10", "=[.C4]+15"]]


def libreoffice_cell_files():
    if not shutil.which("soffice"):
        print("soffice not found: the LibreOffice files are kept as they are", file=sys.stderr)
        return
    na = [r[:] for r in FORMULAS]
    na[2][2] = "=NA()"  # C4: an error
    boolean = [r[:] for r in FORMULAS]
    boolean[1][2] = "=TRUE()"  # C3: a boolean
    with tempfile.TemporaryDirectory() as tmp:
        profile = "-env:UserInstallation=file://" + os.path.join(tmp, "profile")
        for name, rows in (("libreoffice_formulas", FORMULAS), ("libreoffice_na", na), ("libreoffice_bool", boolean)):
            fods = os.path.join(tmp, name + ".fods")
            with open(fods, "w") as f:
                f.write(FODS_HEAD)
                for row in [["no.", "volume", "value"]] + rows:
                    f.write("<table:table-row>" + "".join(fods_cell(v) for v in row) + "</table:table-row>")
                f.write(FODS_TAIL)
            for fmt in ("xls", "xlsx"):
                subprocess.check_call(["soffice", profile, "--headless", "--convert-to", fmt, "--outdir", HERE, fods],
                                      stdout=subprocess.DEVNULL)


def writer_cell_files():
    import openpyxl
    import xlwt

    def xlsx(name, rows):
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.append(HEADER)
        for r in rows:
            ws.append(r)
        wb.save(name)

    xlsx("openpyxl_formula_nocache.xlsx", [[None, 0, 30], [None, "=B2+10", 45]])  # B3: no stored result
    xlsx("openpyxl_bool.xlsx", [[None, 0, 30], [None, 10, True]])  # C3
    xlsx("openpyxl_text.xlsx", [[None, 0, 30], [None, "12a", 45]])  # B3
    wb = xlwt.Workbook()
    ws = wb.add_sheet("tarir")
    for r, row in enumerate([HEADER, [None, 0, 30], [None, 10, True]]):  # C3
        for c, v in enumerate(row):
            if v is not None:
                ws.write(r, c, v)
    wb.save("xlwt_bool.xls")


# ---------------------------------------------------------------- fuzz seeds

def fuzz_seeds():
    # The seed corpora of the fuzz targets tarir_xls and tarir_xlsx: the fixtures as
    # they are, cut ones, and (tarir_xlsx) packages as "@@ <part>\n<content>" scripts.
    corpus = os.path.join(HERE, "..", "..", "..", "..", "fuzz", "corpus")
    seeds = {
        "tarir_xls": ["xlwt_sample.xls", "xlwt_header_only.xls", "libreoffice_sample.xls", "encrypted.xls",
                      "libreoffice_formulas.xls", "libreoffice_na.xls", "xlwt_bool.xls"],
        "tarir_xlsx": ["openpyxl_sample.xlsx", "xlsxwriter_sample.xlsx", "libreoffice_sample.xlsx", "inline_abs.xlsx",
                       "strict_shared.xlsx", "no_sheet.xlsx", "zip_no_workbook.xlsx", "encrypted.xlsx",
                       "libreoffice_formulas.xlsx", "openpyxl_formula_nocache.xlsx"],
    }
    for target, files in seeds.items():
        folder = os.path.join(corpus, target)
        os.makedirs(folder, exist_ok=True)
        for name in files:
            with open(name, "rb") as f:
                data = f.read()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
            with open(os.path.join(folder, "cut-" + name), "wb") as f:
                f.write(data[:len(data) * 2 // 3])
    for name in ("openpyxl_sample.xlsx", "inline_abs.xlsx", "strict_shared.xlsx"):
        with zipfile.ZipFile(name) as z:
            script = b"\n".join(b"@@ " + i.filename.encode() + b"\n" + z.read(i) for i in z.infolist())
        with open(os.path.join(corpus, "tarir_xlsx", "parts-" + name.replace(".xlsx", "")), "wb") as f:
            f.write(script)


if __name__ == "__main__":
    if len(sys.argv) > 1:  # only the named makers, e.g. "writer_cell_files"
        for maker in sys.argv[1:]:
            globals()[maker]()
        sys.exit(0)
    openpyxl_files()
    xlwt_files()
    inline_xlsx()
    strict_xlsx()
    refused_xlsx()
    xlsxwriter_file()
    encrypted_xls()
    encrypted_xlsx()
    libreoffice_files()
    libreoffice_cell_files()
    writer_cell_files()
    fuzz_seeds()
