quillory_test(document_links LIBS Qt6::Core)
# Reads the README and the guides of the sources' docs/ folder.
