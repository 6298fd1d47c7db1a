<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:r="urn:tablinum-nova:records">
  <xsl:output method="text"/>
  <xsl:template match="/r:records"><xsl:value-of select="@table"/><xsl:for-each select="r:record">;<xsl:value-of select="r:value[1]"/></xsl:for-each></xsl:template>
</xsl:stylesheet>
