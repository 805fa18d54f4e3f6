"""The scratch folder of a picture test: its stills go there, and it is
removed after the test unless the test set `keep` (a failure's pictures,
kept for inspection)."""
import shutil
import sys
import tempfile
import unittest


class StillFolderTestCase(unittest.TestCase):
    folder_prefix = "stills-"

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=self.folder_prefix)
        self.keep = False

    def tearDown(self):
        if self.keep:
            print("kept for inspection: %s" % self.folder, file=sys.stderr)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
