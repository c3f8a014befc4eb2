"""The kill-while-writing check of scripts/crash-test, in parts: see that script."""
