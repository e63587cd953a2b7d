quillory_test(install_deps LIBS Qt6::Core)
# Runs scripts/install-deps of the sources against stand-ins for dpkg-query, apt-get and sudo.
