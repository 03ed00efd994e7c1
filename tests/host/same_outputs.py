#!/usr/bin/env python3
"""Compares two folders of the batch host's outputs: the same file names, and each file
the same bytes, but for the time of writing the files carry: the PDF's creation date and
the workbook's created and modified dates (the rest of a workbook is compared member by
member, since its members are compressed). Prints one line per difference and "same N"
or "differ"; exits 1 when they differ."""
import os
import re
import sys
import zipfile


def content(path):
    with open(path, 'rb') as f:
        data = f.read()
    if path.endswith('.pdf'):
        return re.sub(rb'/CreationDate \(D:[0-9Z+\'-]*\)', b'/CreationDate ()', data)
    if path.endswith('.xlsx'):
        with zipfile.ZipFile(path) as z:
            return [(i.filename, i.date_time,
                     re.sub(rb'(<dcterms:(?:created|modified)[^>]*>)[^<]*', rb'\1', z.read(i)))
                    for i in z.infolist()]
    return data


def main(a, b):
    names_a, names_b = sorted(os.listdir(a)), sorted(os.listdir(b))
    same = names_a == names_b
    if not same:
        print('files:', ' '.join(names_a), '|', ' '.join(names_b))
    for name in names_a:
        if name in names_b and content(os.path.join(a, name)) != content(os.path.join(b, name)):
            print('differs:', name)
            same = False
    print('same %d' % len(names_a) if same else 'differ')
    return 0 if same else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
